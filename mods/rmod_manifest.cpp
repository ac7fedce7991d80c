// Manifest reader: line by line, comments cut outside strings, [[section]]
// headers, one key table per section, then the package-wide checks.
#include "mods/rmod_manifest.h"
#include <cstdio>
#include <cstdlib>
#include "mods/rmod_files.h"
#include "mods/rmod_text.h"

namespace RecompMod {
namespace {

// Fills a Package from a manifest and stops at the first line or check that fails. read_manifest
// hands each line to Reader::line, which passes section headers to header() and keys to field().
// The shared state is the current section: header() appends an empty entry to the package and
// switches section, and field() writes into the newest entry of that kind, so line order decides
// what a key belongs to. A plugin is instead held back until the next header or the end of the
// file, then added to its feature. final_checks needs the whole file read, because options and
// resources may name features that come later.
enum class Section { top, target, feature, option, choice, plugin, resource };

// Writes straight into the caller's package, so a failed read leaves it partly filled. Since
// reading ends at the first false, error holds the message of that one failure.
struct Reader {
    explicit Reader(Package& p) : package(p) {}
    Package& package;
    std::string error;
    Section section = Section::top;
    std::string pending_feature, pending_id;  // the [[plugin]] being read

    bool fail(std::string message) {
        error = std::move(message);
        return false;
    }

    // Runs when a [[plugin]] section ends, before the next header is handled, so the feature it
    // names must already have been read. A section that set neither key adds nothing and passes.
    bool store_pending_plugin() {
        if (pending_feature.empty() && pending_id.empty()) return true;
        for (Feature& f : package.features) {
            if (f.id != pending_feature) continue;
            // Leaving the loop here reaches the same failure as finding no matching feature.
            if (!valid_id(pending_id)) break;
            f.plugins.push_back(pending_id);
            pending_feature.clear();
            pending_id.clear();
            return true;
        }
        return fail("plugin has an invalid feature or id");
    }

    // No name leads back to Section::top, so package-level keys have to come before the first
    // header.
    bool header(const std::string& name) {
        // The section is still the old one here; once it changes, nothing would show that a plugin
        // was waiting to be stored.
        if (section == Section::plugin && !store_pending_plugin()) return false;
        if (name == "target") {
            package.targets.emplace_back();
            section = Section::target;
        } else if (name == "feature") {
            package.features.emplace_back();
            section = Section::feature;
        } else if (name == "option") {
            package.options.emplace_back();
            section = Section::option;
        } else if (name == "option.choice") {
            // A choice joins the latest option, even if other sections came between them. With no
            // option yet, back() on the empty vector would be undefined.
            if (package.options.empty()) return fail("option.choice appears before option");
            package.options.back().choices.emplace_back();
            section = Section::choice;
        } else if (name == "plugin") {
            pending_feature.clear();
            pending_id.clear();
            section = Section::plugin;
        } else if (name == "resource" || name == "external_rom") {
            package.resources.emplace_back();
            section = Section::resource;
        } else {
            return fail("unsupported manifest section [[" + name + "]]");
        }
        return true;
    }

    static bool one_of(const std::string& v, std::initializer_list<const char*> accepted) {
        for (const char* a : accepted)
            if (v == a) return true;
        return false;
    }

    // Splits a comma-separated list whose pieces must each have the form left/right, with exactly
    // one slash and text on both sides. " a/b , c/d" gives "a/b" and "c/d"; "a/", "/b" and "a/b/c"
    // are refused. The list is built aside, so out changes only when all pieces pass.
    static bool parse_requires(const std::string& value, std::vector<std::string>& out) {
        std::vector<std::string> list;
        size_t start = 0;
        for (;;) {
            const size_t comma = value.find(',', start);
            std::string piece = value.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            const size_t a = piece.find_first_not_of(" \t");
            const size_t b = piece.find_last_not_of(" \t");
            // A piece of blanks alone becomes empty and then fails the slash test, so an empty
            // value and a trailing comma are both refused.
            piece = a == std::string::npos ? std::string() : piece.substr(a, b - a + 1);
            const size_t slash = piece.find('/');
            if (slash == std::string::npos || slash == 0 || slash + 1 == piece.size() ||
                piece.find('/', slash + 1) != std::string::npos)
                return false;
            list.push_back(std::move(piece));
            if (comma == std::string::npos) break;
            // After a trailing comma, start equals value.size(), which substr accepts and answers
            // with an empty string.
            start = comma + 1;
        }
        out = std::move(list);
        return true;
    }

    // Sets a string field when the value parses.
    static bool text(const std::string& value, std::string& field) {
        std::string s;
        if (!parse_string(value, s)) return false;
        field = std::move(s);
        return true;
    }

    // One key = value line of the current section; false for a key the
    // section does not have or a value it does not accept.
    bool field(const std::string& key, const std::string& value) {
        std::string s;
        bool b = false;
        int64_t i = 0;
        // The back() calls below rely on header() having appended an entry before it set the
        // section.
        switch (section) {
            case Section::top:
                if (key == "format_version") {
                    // Any other format number stops the read at this line, before later keys are
                    // interpreted.
                    if (!parse_int(value, i) || i != 1) return false;
                    package.format_version = 1;
                    return true;
                }
                if (key == "id") return text(value, package.id);
                if (key == "version") return text(value, package.version);
                if (key == "name") return text(value, package.name);
                if (key == "author") return text(value, package.author);
                if (key == "description") return text(value, package.description);
                if (key == "license") return text(value, package.license);
                // Checked but not stored: "declarative" is the one accepted value. The next key
                // may hold any string, which is likewise dropped.
                if (key == "resolver") return parse_string(value, s) && s == "declarative";
                if (key == "save_compatibility") return parse_string(value, s);
                return false;
            case Section::target: {
                auto& t = package.targets.back();
                if (key == "game_id") return text(value, t.first);
                if (key == "rom_sha256") return text(value, t.second);
                return false;
            }
            case Section::feature: {
                Feature& f = package.features.back();
                if (key == "id") return text(value, f.id);
                if (key == "name") return text(value, f.name);
                if (key == "description") return text(value, f.description);
                if (key == "group") return text(value, f.group);
                if (key == "channel") {
                    if (!parse_string(value, s) || !one_of(s, {"stable", "experimental", "developer"})) return false;
                    f.channel = s;
                    return true;
                }
                if (key == "default_enabled") return parse_bool(value, f.default_enabled);
                if (key == "requires") return parse_string(value, s) && parse_requires(s, f.requires_);
                return false;
            }
            case Section::option: {
                Option& o = package.options.back();
                if (key == "feature") return text(value, o.feature);
                if (key == "id") return text(value, o.id);
                if (key == "label") return text(value, o.label);
                if (key == "description") return text(value, o.description);
                if (key == "group") return text(value, o.group);
                if (key == "type") {
                    if (!parse_string(value, s)) return false;
                    if (s == "boolean") o.type = OptionType::boolean;
                    else if (s == "choice") o.type = OptionType::choice;
                    else if (s == "integer") o.type = OptionType::integer;
                    else return false;
                    return true;
                }
                // The default is kept as text whatever its form: true becomes "true" and 5 becomes
                // "5". It can't be checked against the option here, because type, limits and
                // choices may follow it; final_checks does that.
                if (key == "default") {
                    if (parse_string(value, s)) o.default_ = s;
                    else if (parse_bool(value, b)) o.default_ = b ? "true" : "false";
                    else if (parse_int(value, i)) o.default_ = std::to_string(i);
                    else return false;
                    return true;
                }
                if (key == "min") return parse_int(value, o.min);
                if (key == "max") return parse_int(value, o.max);
                if (key == "step") return parse_int(value, o.step);
                return false;
            }
            case Section::choice: {
                auto& c = package.options.back().choices.back();
                if (key == "value") return text(value, c.first);
                if (key == "label") return text(value, c.second);
                return false;
            }
            case Section::plugin:
                if (key == "feature") return text(value, pending_feature);
                if (key == "id") return text(value, pending_id);
                return false;
            case Section::resource: {
                Resource& r = package.resources.back();
                if (key == "feature") return text(value, r.feature);
                if (key == "id") return text(value, r.id);
                if (key == "label") return text(value, r.label);
                if (key == "description") return text(value, r.description);
                // Any string is taken here; final_checks decides which formats are valid.
                if (key == "format") return text(value, r.format);
                if (key == "sha256") return text(value, r.sha256);
                if (key == "file_patterns") return text(value, r.file_patterns);
                if (key == "file_description") return text(value, r.file_description);
                if (key == "size") {
                    if (!parse_int(value, i) || i <= 0) return false;
                    r.size = i;
                    return true;
                }
                if (key == "required") return parse_bool(value, r.required);
                return false;
            }
        }
        return false;
    }

    // number serves the error messages alone. field() reports just true or false, so its message
    // is made here, while header() sets its own.
    bool line(const std::string& raw, uint64_t number) {
        const std::string t = line_content(raw);
        if (t.empty()) return true;
        // The length test comes first so that the subtractions can't wrap below zero. "[[target]]"
        // has 10 characters, so 6 are taken from position 2, giving "target"; "[[]]" gives an
        // empty name, which header() refuses.
        if (t.size() >= 4 && t.compare(0, 2, "[[") == 0 && t.compare(t.size() - 2, 2, "]]") == 0)
            return header(trim(t.substr(2, t.size() - 4)));
        // The first equals sign splits the line, so later ones stay in the value. A single-bracket
        // header such as "[target]" has none and is refused.
        const size_t eq = t.find('=');
        if (eq == std::string::npos) return fail("invalid manifest line " + std::to_string(number));
        const std::string key = trim(t.substr(0, eq));
        if (!field(key, trim(t.substr(eq + 1))))
            return fail("invalid or unsupported manifest field '" + key + "' on line " + std::to_string(number));
        return true;
    }

    bool feature_exists(const std::string& id) const {
        for (const Feature& f : package.features)
            if (f.id == id) return true;
        return false;
    }

    // Besides checking, this fills in defaults for file resources, so it must run before the
    // package is used.
    bool final_checks() {
        Package& p = package;
        // The version must pass the same test as the id because install_archive uses both as
        // folder names under "packages".
        if (p.format_version != 1 || !valid_id(p.id) || !valid_id(p.version) || p.name.empty() || p.targets.empty() ||
            p.features.empty())
            return fail("manifest is missing required package fields");
        for (const auto& t : p.targets)
            if (t.first.empty() || !is_sha256_hex(t.second)) return fail("manifest has an invalid target");
        for (size_t i = 0; i < p.features.size(); ++i) {
            const Feature& f = p.features[i];
            bool duplicate = false;
            // Compares with earlier entries only, so an entry never matches itself: for ids a, b,
            // a the third is the one refused.
            for (size_t k = 0; k < i; ++k) duplicate = duplicate || p.features[k].id == f.id;
            if (!valid_id(f.id) || duplicate || f.name.empty()) return fail("manifest has an invalid or duplicate feature");
        }
        for (size_t i = 0; i < p.options.size(); ++i) {
            const Option& o = p.options[i];
            bool duplicate = false;
            // Option ids need to be unique within a feature, so two features may each have an
            // option with the same id. Resources follow the same rule.
            for (size_t k = 0; k < i; ++k) duplicate = duplicate || (p.options[k].feature == o.feature && p.options[k].id == o.id);
            if (!feature_exists(o.feature) || !valid_id(o.id) || o.label.empty() || duplicate)
                return fail("manifest has an invalid option");
            std::string message;
            if (!validate_option_value(o, o.default_, &message)) return fail(message);
            if (o.type == OptionType::choice) {
                bool ok = !o.choices.empty();
                for (const auto& c : o.choices) ok = ok && !c.first.empty() && !c.second.empty();
                if (!ok) return fail("choice option has no valid choices");
            }
        }
        for (size_t i = 0; i < p.resources.size(); ++i) {
            Resource& r = p.resources[i];
            bool duplicate = false;
            for (size_t k = 0; k < i; ++k)
                duplicate = duplicate || (p.resources[k].feature == r.feature && p.resources[k].id == r.id);
            if (!feature_exists(r.feature) || !valid_id(r.id) || r.label.empty() || duplicate)
                return fail("manifest has an invalid resource");
            // A missing format counts as a file, and the field itself stays empty.
            const bool file = r.format.empty() || r.format == "file";
            const bool folder = r.format == "directory" || r.format == "folder";
            // A hash is accepted for a single file only; a folder that declares one is refused.
            if (!r.sha256.empty()) {
                if (!is_sha256_hex(r.sha256)) return fail("manifest has an invalid resource sha256");
                if (folder) return fail("directory resources cannot declare a file hash");
                if (!file) return fail("resource format must be file or directory");
            }
            if (file) {
                // Folder resources keep these two fields as written, empty or not.
                if (r.file_patterns.empty()) r.file_patterns = "*";
                if (r.file_description.empty()) r.file_description = "Owner resource";
            } else if (!folder) {
                return fail("resource format must be file or directory");
            }
        }
        return true;
    }
};

}  // namespace

// Expects a fresh package: sections are appended and nothing here clears earlier entries. error
// may be null, in which case only the result tells of a failure.
bool read_manifest(const std::filesystem::path& path, Package& package, std::string* error) {
    FILE* f = open_regular_file(path);
    if (!f) {
        if (error) *error = "cannot open manifest: " + path.string();
        return false;
    }
    Reader reader(package);
    // getline allocates this buffer, grows it as needed and reuses it for each line, so one free
    // after the loop is enough.
    char* buffer = nullptr;
    size_t capacity = 0;
    ssize_t got;
    uint64_t number = 0;
    bool ok = true;
    // A read error ends the file where it happened.
    while (ok && (got = getline(&buffer, &capacity, f)) >= 0) {
        std::string raw(buffer, size_t(got));
        // The last line may end without a newline, so it is removed only when present.
        if (!raw.empty() && raw.back() == '\n') raw.pop_back();
        try {
            ok = reader.line(std::move(raw), ++number);
        } catch (...) {
            // Neither the buffer nor the file has an owner that would release it during unwinding.
            // The exception then travels on to install_archive, which removes its staging folder
            // and rethrows.
            free(buffer);
            fclose(f);
            throw;
        }
    }
    free(buffer);
    fclose(f);
    // No header follows the last section, so a plugin at the end of the file is stored here. This
    // must come before final_checks, and both are skipped after a failure so that the first
    // message survives.
    if (ok && reader.section == Section::plugin) ok = reader.store_pending_plugin();
    if (ok) ok = reader.final_checks();
    if (!ok && error) *error = reader.error;
    return ok;
}

}  // namespace RecompMod
