/*
 * Builds a disc image as a run of raw sectors, from a list of items or from an existing ISO image.
 * For a CD-i volume the items become a tree of nodes, contents are loaded and encoded in memory,
 * and then addresses are given out. Writing starts only when the layout is complete, because the
 * label, path table and directory records hold addresses of sectors that come later. Planning and
 * writing count sectors separately and must agree; the sink's running sector number is compared
 * with the plan at the end.
 */
#include "volume.h"
#include <cstring>
#include <map>
#include <memory>
#include "module.h"
#include "xa.h"

// The sector's address is taken from next, so callers must write strictly in disc order. next
// moves on even if fwrite comes up short.
bool SectorSink::write(Subheader sub, const uint8_t* data) {
    uint8_t raw[2352];
    mkdisc_sector(raw, next, sub, data);
    ++next;
    return fwrite(raw, 1, sizeof raw, file) == sizeof raw;
}

namespace {

const uint32_t kBlock = 2048;
// Fixed date: the same inputs always give the same image.
const uint8_t kRecordDate[6] = {100, 1, 1, 0, 0, 0};  // 2000-01-01 00:00:00
const uint16_t kAttrRead = 0x0111, kAttrExec = 0x0444, kAttrDir = 0x8000;

void put_be32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24); p[1] = uint8_t(v >> 16); p[2] = uint8_t(v >> 8); p[3] = uint8_t(v);
}
void put_be16(uint8_t* p, uint16_t v) { p[0] = uint8_t(v >> 8); p[1] = uint8_t(v); }
// Pads with spaces and silently cuts text longer than the field; no terminator is written.
void put_text(uint8_t* p, size_t width, const std::string& s) {
    memset(p, ' ', width);
    memcpy(p, s.data(), s.size() < width ? s.size() : width);
}
// Rounds up: 0 bytes take 0 blocks, 2048 take 1 and 2049 take 2. The 64-bit argument keeps the
// addition from wrapping.
uint32_t blocks(uint64_t bytes) { return uint32_t((bytes + kBlock - 1) / kBlock); }

struct Node {
    std::string name;
    // Null only for the root. Plain pointers between nodes stay valid because the maps own the
    // nodes through unique_ptr, so a node does not move once created.
    Node* parent = nullptr;
    bool dir = false;
    std::map<std::string, std::unique_ptr<Node>> children;  // sorted by name bytes
    // Borrowed from the caller's item list, which must outlive the tree; null for directories.
    const DiscItem* item = nullptr;
    std::vector<uint8_t> bytes;                    // data and module files
    std::vector<std::vector<uint8_t>> audio;       // audio files: Form-2 payloads
    uint8_t coding = 0;
    uint32_t stride = 1;
    uint32_t number = 0;  // directory number in the path table
    // Files get size and sectors when loaded, directories during layout. lba is filled in last,
    // and records built before then hold 0 there.
    uint32_t lba = 0, size = 0, sectors = 0;
};

// 33 fixed bytes, the name, a pad byte when the name length is even, and 10 attribute bytes, so
// the total is even. A 1-byte name gives 44, a 4-byte name 33 + 4 + 1 + 10 = 48.
uint32_t record_length(size_t name_len) { return uint32_t(33 + name_len + ((name_len & 1) ? 0 : 1) + 10); }

// One CD-i directory record: numbers big-endian only, the attributes after the name.
std::vector<uint8_t> record(const std::string& name, const Node& target, uint16_t attributes, uint8_t file_number) {
    std::vector<uint8_t> r(record_length(name.size()), 0);
    r[0] = uint8_t(r.size());
    put_be32(&r[6], target.lba);
    put_be32(&r[14], target.size);
    memcpy(&r[18], kRecordDate, 6);
    put_be16(&r[30], 1);  // album set sequence number
    r[32] = uint8_t(name.size());
    memcpy(&r[33], name.data(), name.size());
    // The attribute part starts after the pad byte, on an even offset; this must use the same
    // padding rule as record_length.
    size_t su = 33 + name.size() + ((name.size() & 1) ? 0 : 1);
    put_be16(&r[su + 4], attributes);
    r[su + 8] = file_number;
    return r;
}

// Gives 0x8555 for a directory, 0x0555 for a module and 0x0111 for other files. The directory test
// comes first because a directory has no item to look at.
uint16_t attributes_of(const Node& n) {
    if (n.dir) return kAttrDir | kAttrRead | kAttrExec;
    return n.item->kind == DiscItem::Module ? kAttrRead | kAttrExec : kAttrRead;
}

// The first two records, named by the single bytes 0 and 1, stand for the directory itself and its
// parent; the root is its own parent. Record lengths depend on names alone, so this can be called
// for sizing before addresses exist and again for writing once they do.
std::vector<std::vector<uint8_t>> directory_records(const Node& d) {
    std::vector<std::vector<uint8_t>> out;
    out.push_back(record(std::string(1, '\0'), d, attributes_of(d), 0));
    out.push_back(record(std::string(1, '\1'), d.parent ? *d.parent : d, attributes_of(d), 0));
    for (const auto& [name, child] : d.children) {
        uint8_t file_number = !child->dir && child->item->kind == DiscItem::Audio ? 1 : 0;
        out.push_back(record(name, *child, attributes_of(*child), file_number));
    }
    return out;
}

// Records never cross a sector boundary.
uint32_t directory_sectors(const Node& d) {
    // Starts at one because the two leading records are present even in an empty directory.
    uint32_t sectors = 1, used = 0;
    for (const auto& r : directory_records(d)) {
        // A 48-byte record at offset 2000 ends exactly at 2048 and stays; at offset 2002 it moves
        // to the next sector.
        if (used + r.size() > kBlock) {
            ++sectors;
            used = 0;
        }
        used += uint32_t(r.size());
    }
    return sectors;
}

bool valid_name(const std::string& n) {
    // At 200 bytes a name makes a 244-byte record, which still fits the one-byte record length.
    if (n.empty() || n.size() > 200 || n == "." || n == "..") return false;
    for (unsigned char c : n)
        if (c <= 0x20 || c >= 0x7F || c == '/') return false;
    return true;
}

// Walks the path one part at a time from the root, creating directories that do not exist yet, and
// hangs the file on the last one. A failure can leave new directories behind, so the tree should
// be dropped then.
bool add_item(Node* root, const DiscItem& item, std::string* error) {
    std::string path = item.path;
    if (path.empty() || path.size() > 255) {
        *error = "disc path '" + path + "' must have 1 to 255 characters";
        return false;
    }
    Node* at = root;
    size_t start = 0;
    while (true) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // A leading, doubled or trailing slash produces an empty part, which is refused here.
        if (!valid_name(part)) {
            *error = "disc path '" + path + "' has an invalid name '" + part + "'";
            return false;
        }
        auto it = at->children.find(part);
        if (slash == std::string::npos) {
            // The existing entry may also be a directory: after "a/b", the path "a" is refused
            // too.
            if (it != at->children.end()) {
                *error = "disc path '" + path + "' is given twice";
                return false;
            }
            auto n = std::make_unique<Node>();
            n->name = part;
            n->parent = at;
            n->item = &item;
            at->children[part] = std::move(n);
            return true;
        }
        if (it == at->children.end()) {
            auto n = std::make_unique<Node>();
            n->name = part;
            n->parent = at;
            n->dir = true;
            it = at->children.emplace(part, std::move(n)).first;
        } else if (!it->second->dir) {
            *error = "disc path '" + path + "' runs through the file '" + part + "'";
            return false;
        }
        at = it->second.get();
        start = slash + 1;
    }
}

bool read_file(const std::string& path, std::vector<uint8_t>* out, std::string* error) {
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) {
        *error = "cannot open " + path;
        return false;
    }
    out->clear();
    uint8_t buf[65536];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) out->insert(out->end(), buf, buf + n);
    bool bad = ferror(f);
    fclose(f);
    if (bad) *error = "cannot read " + path;
    // The limit keeps the size within 32 bits even after rounding up to whole blocks.
    if (!bad && out->size() > 0xFFFFFFFFull - kBlock) {
        *error = path + " is too large for a disc file";
        bad = true;
    }
    return !bad;
}

// Loads file contents depth first and sets size and sectors, which the layout needs before it can
// give out addresses. Directories are left for the caller, as their size depends on their records.
bool load_contents(Node* n, std::string* error) {
    if (n->dir) {
        for (auto& [name, child] : n->children)
            if (!load_contents(child.get(), error)) return false;
        return true;
    }
    const DiscItem& item = *n->item;
    if (item.kind == DiscItem::Audio) {
        PcmAudio pcm;
        if (!mkdisc_load_audio(item.source, &pcm, error)) return false;
        n->audio = mkdisc_xa_encode(pcm);
        n->coding = mkdisc_xa_coding(pcm);
        n->stride = item.stride ? item.stride : mkdisc_xa_realtime_stride(pcm);
        // Counts the filler sectors between payloads but none after the last: 3 payloads at stride
        // 8 take 2 * 8 + 1 = 17 sectors. The encoder returns at least one payload, so the
        // subtraction cannot wrap. write_audio must produce the same count.
        n->sectors = uint32_t((n->audio.size() - 1) * n->stride + 1);
        // An audio file's size is counted as 2048 bytes for a sector, fillers included, although
        // the Form 2 payloads are longer.
        n->size = n->sectors * kBlock;
        return true;
    }
    if (!read_file(item.source, &n->bytes, error)) return false;
    // Sealing changes bytes in place but not the length, and an error gets the source name put in
    // front.
    if (item.kind == DiscItem::Module && !mkdisc_seal_modules(&n->bytes, error)) {
        *error = item.source + ": " + *error;
        return false;
    }
    n->size = uint32_t(n->bytes.size());
    n->sectors = blocks(n->size);
    return true;
}

// Lists directories level by level, so a parent comes before its children and gets the lower
// number.
void breadth_first(Node* root, std::vector<Node*>* dirs) {
    dirs->push_back(root);
    // The vector grows while it is walked, so it is indexed anew and no iterator into it is kept.
    for (size_t i = 0; i < dirs->size(); ++i)
        for (auto& [name, child] : (*dirs)[i]->children)
            if (child->dir) dirs->push_back(child.get());
}

// Depth first and by name within a directory; this order decides where file contents lie on the
// disc.
void files_in_order(Node* n, std::vector<Node*>* files) {
    for (auto& [name, child] : n->children) {
        if (child->dir)
            files_in_order(child.get(), files);
        else
            files->push_back(child.get());
    }
}

// Builds one entry for each directory, in the given order. Directory numbers must be set first.
// Lengths do not depend on addresses, so the first call can serve to measure the table and a
// second one to write it.
std::vector<uint8_t> path_table(const std::vector<Node*>& dirs) {
    std::vector<uint8_t> t;
    for (const Node* d : dirs) {
        std::string name = d->parent ? d->name : std::string(1, '\0');
        size_t at = t.size();
        // Entries are padded to even length: the root's 1-byte name gives 8 + 1 + 1 = 10 bytes, a
        // 4-byte name gives 12.
        t.resize(at + 8 + name.size() + (name.size() & 1), 0);
        t[at] = uint8_t(name.size());
        put_be32(&t[at + 2], d->lba);
        // The root names itself, number 1, as its parent.
        put_be16(&t[at + 6], uint16_t(d->parent ? d->parent->number : 1));
        memcpy(&t[at + 8], name.data(), name.size());
    }
    return t;
}

// Fills one block at fixed offsets. Clearing it first matters, since bytes not set below must be
// zero.
void disc_label(uint8_t* d, const DiscOptions& o, uint32_t total, uint32_t table_size, uint32_t table_lba) {
    memset(d, 0, kBlock);
    d[0] = 1;
    memcpy(d + 1, "CD-I ", 5);
    d[6] = 1;
    put_text(d + 8, 32, "CD-RTOS");
    put_text(d + 40, 32, o.volume);
    put_be32(d + 84, total);
    put_text(d + 88, 32, "");
    put_be16(d + 122, 1);  // volumes in the album
    put_be16(d + 126, 1);  // this volume's number
    put_be16(d + 130, kBlock);
    put_be32(d + 136, table_size);
    put_be32(d + 148, table_lba);
    put_text(d + 190, 128, o.volume);
    put_text(d + 318, 128, "");
    put_text(d + 446, 128, "MKDISC");
    put_text(d + 574, 128, o.application);
    put_text(d + 702, 32, "");
    put_text(d + 739, 32, "");
    put_text(d + 776, 32, "");
    // 16 digits are copied without the terminator; the 17th byte of the field keeps the zero from
    // the memset.
    memcpy(d + 813, "2000010100000000", 16);
    memcpy(d + 830, "2000010100000000", 16);
    memcpy(d + 847, "0000000000000000", 16);
    memcpy(d + 864, "0000000000000000", 16);
    d[881] = 1;
}

// Writes bytes as Form 1 sectors and adds last_flags to the final one. sectors must be the byte
// count rounded up to blocks, or the remaining-length subtraction below would wrap. With 0 sectors
// nothing is written.
bool write_data(SectorSink* sink, const std::vector<uint8_t>& bytes, uint32_t sectors, uint8_t last_flags) {
    uint8_t block[kBlock];
    for (uint32_t s = 0; s < sectors; ++s) {
        memset(block, 0, kBlock);
        size_t at = size_t(s) * kBlock;
        // 5000 bytes take 3 sectors, the last with 5000 - 4096 = 904 bytes and zeros behind them.
        size_t n = bytes.size() - at < kBlock ? bytes.size() - at : kBlock;
        memcpy(block, bytes.data() + at, n);
        uint8_t sub = SUB_DATA | (s + 1 == sectors ? last_flags : 0);
        if (!sink->write({0, 0, sub, 0}, block)) return false;
    }
    return true;
}

// The file number 1 in these subheaders matches the one that directory_records gives audio files.
bool write_audio(SectorSink* sink, const Node& n) {
    static const uint8_t silence[2324] = {};
    for (size_t i = 0; i < n.audio.size(); ++i) {
        uint8_t sub = SUB_REALTIME | SUB_FORM2 | SUB_AUDIO | (i + 1 == n.audio.size() ? SUB_EOF | SUB_EOR : 0);
        if (!sink->write({1, n.item->channel, sub, n.coding}, n.audio[i].data())) return false;
        // Stops before the fillers, so the file ends on its last sound sector as load_contents
        // counted it.
        if (i + 1 == n.audio.size()) break;
        // Empty Form-2 sectors on channel 31 keep the sound at real-time pace.
        for (uint32_t k = 1; k < n.stride; ++k)
            if (!sink->write({1, 31, SUB_FORM2, 0}, silence)) return false;
    }
    return true;
}

}  // namespace

// Builds the tree, loads it, numbers directories, gives out addresses and then writes. The sink
// must be at sector 0, because planned addresses are absolute. Bad input and oversized layouts are
// refused before the first sector is written.
bool mkdisc_write_cdi(const DiscOptions& o, const std::vector<DiscItem>& items, SectorSink* sink, std::string* error) {
    if (o.volume.size() > 32 || o.application.size() > 128) {
        *error = "volume name (32) or application path (128) too long";
        return false;
    }
    Node root;
    root.dir = true;
    for (const DiscItem& item : items)
        if (!add_item(&root, item, error)) return false;
    if (!load_contents(&root, error)) return false;

    std::vector<Node*> dirs;
    breadth_first(&root, &dirs);
    // The path table holds the parent's number in 16 bits.
    if (dirs.size() > 65535) {
        *error = "too many directories";
        return false;
    }
    // Numbers start at 1 and must be set before path_table is called, which reads the parent's.
    for (size_t i = 0; i < dirs.size(); ++i) dirs[i]->number = uint32_t(i + 1);
    std::vector<Node*> files;
    files_in_order(&root, &files);

    // Layout: system area 0-15, disc label 16, terminator 17, path table, directories, files.
    uint64_t lba = 18;
    uint32_t table_lba = uint32_t(lba);
    uint32_t table_size = uint32_t(path_table(dirs).size());
    lba += blocks(table_size);
    // This loop and the next must finish before records are written, since a directory's records
    // hold the addresses of its subdirectories and files.
    for (Node* d : dirs) {
        d->lba = uint32_t(lba);
        d->sectors = directory_sectors(*d);
        d->size = d->sectors * kBlock;
        lba += d->sectors;
    }
    for (Node* f : files) {
        f->lba = uint32_t(lba);
        lba += f->sectors;
    }
    // 100 * 60 * 75 = 450000 sectors. lba only grows, so passing this check also shows that the
    // 32-bit copies above lost nothing.
    if (lba > 450000) {  // beyond 100 minutes of disc
        *error = "the files do not fit on a disc";
        return false;
    }
    uint32_t total = uint32_t(lba);

    uint8_t block[kBlock];
    memset(block, 0, kBlock);
    for (int s = 0; s < 16; ++s)
        if (!sink->write({0, 0, SUB_DATA, 0}, block)) return false;
    disc_label(block, o, total, table_size, table_lba);
    if (!sink->write({0, 0, SUB_DATA | SUB_EOR, 0}, block)) return false;
    memset(block, 0, kBlock);
    block[0] = 0xFF;  // volume descriptor set terminator
    memcpy(block + 1, "CD-I ", 5);
    block[6] = 1;
    if (!sink->write({0, 0, SUB_DATA | SUB_EOR | SUB_EOF, 0}, block)) return false;
    // Built a second time, now that the directories have their addresses.
    if (!write_data(sink, path_table(dirs), blocks(table_size), SUB_EOR)) return false;
    for (Node* d : dirs) {
        std::vector<uint8_t> bytes(size_t(d->sectors) * kBlock, 0);
        size_t at = 0;
        for (const auto& r : directory_records(*d)) {
            // Repeats the rule of directory_sectors: at offset 2030 a 44-byte record skips to
            // 2048. If the two differed, the copy could run past the buffer.
            if (at % kBlock + r.size() > kBlock) at = (at / kBlock + 1) * kBlock;
            memcpy(&bytes[at], r.data(), r.size());
            at += r.size();
        }
        if (!write_data(sink, bytes, d->sectors, SUB_EOR | SUB_EOF)) return false;
    }
    for (Node* f : files) {
        bool ok = f->item->kind == DiscItem::Audio ? write_audio(sink, *f)
                                                   : write_data(sink, f->bytes, f->sectors, SUB_EOR | SUB_EOF);
        if (!ok) return false;
        if (o.verbose) printf("  %-40s lba %7u  %10u bytes\n", f->item->path.c_str(), f->lba, f->size);
    }
    // Catches a difference between the planned sector counts and those written, which would make
    // the recorded addresses wrong.
    if (sink->next != total) {
        *error = "internal layout error";
        return false;
    }
    return true;
}

// Copies the image block by block into Form 1 sectors. The signature is tested only when block 16
// is reached, so a refused file has already put 16 sectors into the sink.
bool mkdisc_wrap_iso(const std::string& iso, SectorSink* sink, std::string* error) {
    FILE* f = fopen(iso.c_str(), "rb");
    if (!f) {
        *error = "cannot open " + iso;
        return false;
    }
    if (fseeko(f, 0, SEEK_END) != 0 || ftello(f) % kBlock != 0) {
        fclose(f);
        *error = iso + ": size is not a whole number of 2048-byte sectors";
        return false;
    }
    rewind(f);
    uint8_t block[kBlock];
    bool ok = true;
    uint32_t count = 0;
    // Read one block ahead so that the last sector can carry end-of-file.
    size_t got = fread(block, 1, kBlock, f);
    while (ok && got == kBlock) {
        if (count == 16 && memcmp(block + 1, "CD001", 5) != 0) {
            *error = iso + " is not an ISO 9660 image (no CD001 at sector 16)";
            ok = false;
            break;
        }
        uint8_t next[kBlock];
        // Reading nothing here means that block is the last one and gets the end flags.
        size_t next_got = fread(next, 1, kBlock, f);
        uint8_t sub = SUB_DATA | (next_got == 0 ? SUB_EOR | SUB_EOF : 0);
        if (!sink->write({0, 0, sub, 0}, block)) {
            *error = "write failed";
            ok = false;
        }
        ++count;
        memcpy(block, next, kBlock);
        got = next_got;
    }
    // A partial block ends the loop with got between 1 and 2047, so a short read is reported here.
    if (ok && (got != 0 || ferror(f))) {
        *error = "cannot read " + iso;
        ok = false;
    }
    // With 16 blocks or fewer the signature test above was not reached.
    if (ok && count <= 16) {
        *error = iso + " is too small for an ISO 9660 image";
        ok = false;
    }
    fclose(f);
    return ok;
}
