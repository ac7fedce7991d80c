// menutool render, layout, pointer and theme: the software menu over a PPM
// picture, its geometry as JSON, pointer events, and a theme's six colours.
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "launcher/model/launcher_theme.h"
#include "launcher/runtime_ui/runtime_ui_internal.h"
#include "tools/menutool/menutool.h"

namespace {

// Rows run from the top with no padding, three bytes a pixel, so `rgb` holds w * h * 3 bytes.
struct Picture {
    int32_t w = 0, h = 0;
    std::vector<uint8_t> rgb;
};

// Binary PPM with maxval 255; false after printing one line.
bool read_ppm(const char* path, Picture* out) {
    FILE* f = fopen(path, "rb");
    // The comma drops what menutool_error returns and makes the expression false; the lambdas
    // below use the same form to set a variable and return a count.
    if (!f) return menutool_error("cannot read", path), false;
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    for (size_t n; (n = fread(buf, 1, sizeof buf, f)) > 0;) data.insert(data.end(), buf, buf + n);
    fclose(f);
    size_t at = 2;
    if (data.size() < 2 || data[0] != 'P' || data[1] != '6') return menutool_error("not a binary PPM (P6)", path), false;
    long fields[3];
    for (long& v : fields) {
        for (;;) {
            while (at < data.size() && strchr(" \t\r\n", data[at])) ++at;
            if (at < data.size() && data[at] == '#')
                while (at < data.size() && data[at] != '\n') ++at;
            else break;
        }
        v = 0;
        // At most nine digits are taken, which keeps `v` below 1000000000 and inside even a 32-bit
        // long.
        size_t digits = 0;
        while (at < data.size() && data[at] >= '0' && data[at] <= '9' && digits < 9) v = v * 10 + (data[at++] - '0'), ++digits;
        if (!digits) return menutool_error("bad PPM header", path), false;
    }
    if (at >= data.size() || !strchr(" \t\r\n", data[at]) || fields[0] < 1 || fields[1] < 1 || fields[2] != 255 ||
        fields[0] > 16384 || fields[1] > 16384)
        return menutool_error("bad PPM header", path), false;
    ++at;
    // With both sides capped at 16384 this is at most 805306368, so the product fits a 32-bit
    // size_t as well.
    size_t need = (size_t)fields[0] * (size_t)fields[1] * 3;
    if (data.size() - at < need) return menutool_error("truncated PPM", path), false;
    out->w = (int32_t)fields[0];
    out->h = (int32_t)fields[1];
    out->rgb.assign(data.begin() + (long)at, data.begin() + (long)(at + need));
    return true;
}

// Accepts a decimal number only if it fills the whole text and lies in lo..hi, both ends included.
// Null, empty text and trailing characters such as "12x" give false and leave `*out` alone.
bool parse_int(const char* text, long lo, long hi, long* out) {
    if (!text || !*text) return false;
    // strtol sets errno on overflow but does not clear it on success, so a stale value would
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    long v = strtol(text, &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    *out = v;
    return true;
}

// The frame size given as the first two arguments.
bool read_size(int argc, char** argv, int32_t* w, int32_t* h) {
    // Zero and negative sizes pass on purpose of the range, so layout and pointer can be run on
    // frames that no picture could have.
    long a, b;
    if (argc < 2 || !parse_int(argv[0], -65536, 65536, &a) || !parse_int(argv[1], -65536, 65536, &b))
        return menutool_error("give the frame size W H"), false;
    *w = (int32_t)a;
    *h = (int32_t)b;
    return true;
}

void print_layout(const RecompRuntimeUiLayout& l) {
    printf("{\"scale\": %d, \"pad\": %d, \"touch\": %d, \"subtitle_extra\": %d, \"list_top\": %d, "
           "\"list_bottom\": %d, \"row_height\": %d, \"visible_rows\": %d, \"panel_x\": %d, \"panel_y\": %d, "
           "\"panel_w\": %d, \"panel_h\": %d, \"buttons\": [",
           l.scale, l.pad, l.touch, l.subtitle_extra, l.list_top, l.list_bottom, l.row_height, l.visible_rows,
           l.panel_x, l.panel_y, l.panel_w, l.panel_h);
    for (int k = 0; k < 4; ++k)
        printf("%s{\"x\": %d, \"y\": %d, \"w\": %d, \"h\": %d}", k ? ", " : "", l.buttons[k].x, l.buttons[k].y,
               l.buttons[k].w, l.buttons[k].h);
    printf("], \"row_count\": %zu, \"first_row\": %zu}\n", l.row_count, l.first_row);
}

// Menu options first; anything else goes to `extra`, which returns the
// arguments it used (0: unknown, -1: error printed).
template <typename Extra>
int read_options(MenutoolMenu* m, int argc, char** argv, int from, Extra extra) {
    // The loop has no step of its own: `i` moves by the number of arguments an option used, its
    // name included. A handler must therefore return at least 1 for whatever it accepts.
    for (int i = from; i < argc;) {
        int used = menutool_menu_option(m, argc, argv, i);
        if (used == 0) used = extra(i);
        // A negative count means the message is already printed, so only the exit code 2 is passed
        // up.
        if (used < 0) return 2;
        if (used == 0) return menutool_error("unknown argument", argv[i]);
        i += used;
    }
    return 0;
}

} // namespace

int menutool_render(int argc, char** argv) {
    MenutoolMenu m;
    const char *in = nullptr, *out = nullptr, *toast_title = nullptr, *toast_body = nullptr;
    // -1 stands for "not given"; without --backdrop both stay negative and the backdrop call below
    // is skipped.
    float dim = -1, opacity = -1;
    long stride_pad = 0;
    // Returns 2 for an option with one value and 3 for --toast with its title and body. An option
    // whose value is missing fails the `has` test, falls through to 0 and is reported as an
    // unknown argument.
    int rc = read_options(&m, argc, argv, 0, [&](int i) -> int {
        const char* opt = argv[i];
        bool has = i + 1 < argc;
        if (strcmp(opt, "--in") == 0 && has) return in = argv[i + 1], 2;
        if (strcmp(opt, "--out") == 0 && has) return out = argv[i + 1], 2;
        if (strcmp(opt, "--toast") == 0 && i + 2 < argc) return toast_title = argv[i + 1], toast_body = argv[i + 2], 3;
        if (strcmp(opt, "--stride-pad") == 0 && has) {
            if (!parse_int(argv[i + 1], 0, 4096, &stride_pad)) return menutool_error("bad --stride-pad", argv[i + 1]), -1;
            return 2;
        }
        if (strcmp(opt, "--backdrop") == 0 && has) {
            // For "0.5,0.8" the first strtof stops at the comma and the second has to reach the
            // end of the text.
            char* end = nullptr;
            dim = strtof(argv[i + 1], &end);
            if (*end != ',') return menutool_error("--backdrop needs DIM,OPACITY", argv[i + 1]), -1;
            opacity = strtof(end + 1, &end);
            if (*end) return menutool_error("--backdrop needs DIM,OPACITY", argv[i + 1]), -1;
            return 2;
        }
        return 0;
    });
    if (rc) return rc;
    if (!in || !out) return menutool_error("render needs --in and --out");
    Picture pic;
    // The picture is read before the menu is built, so a bad input file returns with no built menu
    // to free.
    if (!read_ppm(in, &pic)) return 2;
    rc = menutool_menu_build(&m);
    if (rc) return rc;
    if (dim >= 0 || opacity >= 0) recomp_runtime_ui_set_backdrop(m.ui, dim, opacity);
    if (toast_title) recomp_runtime_ui_set_toast(m.ui, toast_title, toast_body);

    // The frame as a host has it: ARGB rows with spare bytes after each.
    const size_t stride = 4 * (size_t)pic.w + (size_t)stride_pad;
    // Filling everything with 0xA5 marks the spare bytes. With a width of 100 and --stride-pad 16
    // the stride is 416, and bytes 400 to 415 of each row must still be 0xA5 after rendering.
    std::vector<uint8_t> frame(stride * (size_t)pic.h, 0xA5);
    for (int32_t y = 0; y < pic.h; ++y)
        for (int32_t x = 0; x < pic.w; ++x) {
            const uint8_t* p = &pic.rgb[((size_t)y * pic.w + x) * 3];
            uint32_t v = 0xFF000000u | (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
            // memcpy because an odd --stride-pad puts later rows at addresses not aligned for
            // uint32_t.
            memcpy(&frame[y * stride + 4 * (size_t)x], &v, 4);
        }
    recomp_runtime_ui_render_argb8888(m.ui, (uint32_t*)frame.data(), pic.w, pic.h, (int32_t)stride);
    menutool_menu_free(&m);
    // Runs before the output is opened, so a renderer that touches the spare bytes leaves an
    // existing output file as it was.
    for (int32_t y = 0; y < pic.h; ++y)
        for (size_t i = 4 * (size_t)pic.w; i < stride; ++i)
            if (frame[y * stride + i] != 0xA5) return menutool_error("the renderer wrote past a row's pixels");

    FILE* f = fopen(out, "wb");
    if (!f) return menutool_error("cannot write", out);
    fprintf(f, "P6\n%d %d\n255\n", pic.w, pic.h);
    for (int32_t y = 0; y < pic.h; ++y)
        for (int32_t x = 0; x < pic.w; ++x) {
            uint32_t v;
            memcpy(&v, &frame[y * stride + 4 * (size_t)x], 4);
            // Red, green and blue come back out of bits 23..16, 15..8 and 7..0; the alpha byte has
            // no place in a PPM and is dropped.
            uint8_t p[3] = {(uint8_t)(v >> 16), (uint8_t)(v >> 8), (uint8_t)v};
            fwrite(p, 1, 3, f);
        }
    if (fclose(f) != 0) return menutool_error("cannot write", out);
    return 0;
}

int menutool_layout(int argc, char** argv) {
    int32_t w, h;
    if (!read_size(argc, argv, &w, &h)) return 2;
    MenutoolMenu m;
    int rc = read_options(&m, argc, argv, 2, [](int) { return 0; });
    // Options start at index 2, behind W and H. A non-zero code from either call is returned
    // unchanged as the exit code.
    if (rc || (rc = menutool_menu_build(&m))) return rc;
    RecompRuntimeUiLayout l;
    runtime_layout(&l, m.ui, w, h);
    print_layout(l);
    menutool_menu_free(&m);
    return 0;
}

int menutool_pointer(int argc, char** argv) {
    int32_t w, h;
    if (!read_size(argc, argv, &w, &h)) return 2;
    MenutoolMenu m;
    const char* events = nullptr;
    int rc = read_options(&m, argc, argv, 2, [&](int i) -> int {
        if (strcmp(argv[i], "--events") == 0 && i + 1 < argc) return events = argv[i + 1], 2;
        return 0;
    });
    if (rc) return rc;
    if (!events) return menutool_error("pointer needs --events");
    std::vector<long> list;
    // Reads groups of three numbers, as in "10,20,0;30,40,1", which puts six values in `list`. The
    // last group may end with ';' or with the text itself. An empty string gives no events and an
    // empty results array.
    for (const char* p = events; *p;) {
        for (int k = 0; k < 3; ++k) {
            char* end = nullptr;
            errno = 0;
            long v = strtol(p, &end, 10);
            char want = k < 2 ? ',' : ';';
            // `end == p` catches a missing number. The INT32 limits make the later casts to
            // int32_t exact where long has 64 bits.
            if (end == p || errno || v < INT32_MIN || v > INT32_MAX || (*end != want && !(k == 2 && !*end)))
                return menutool_error("bad --events", events);
            list.push_back(v);
            p = *end ? end + 1 : end;
        }
    }
    if ((rc = menutool_menu_build(&m))) return rc;
    printf("{\"results\": [");
    // Events are handled in the order given, each result printed as it comes, so the state printed
    // after the loop is the one the last event left behind.
    for (size_t i = 0; i + 2 < list.size(); i += 3)
        printf("%s%d", i ? ", " : "",
               recomp_runtime_ui_handle_pointer(m.ui, w, h, (int32_t)list[i], (int32_t)list[i + 1], (int32_t)list[i + 2]));
    const RecompRuntimeUi* ui = m.ui;
    printf("], \"open\": %d, \"in_section\": %d, \"section\": %zu, \"selected\": %zu, \"pointer_down\": %d, "
           "\"folder\": ",
           ui->open, ui->in_section, ui->section, ui->selected, ui->pointer_down);
    menutool_json_string(stdout, ui->folder_path);
    printf(", \"stored\": {");
    bool first = true;
    // Keys are escaped as JSON strings, but values are printed as they are, so each stored value
    // has to be valid JSON by itself.
    for (const auto& [key, value] : m.host.stored) {
        printf("%s", first ? "" : ", ");
        first = false;
        menutool_json_string(stdout, key.c_str());
        printf(": %s", value.c_str());
    }
    printf("}, \"activated\": [");
    for (size_t i = 0; i < m.host.activated.size(); ++i) {
        printf("%s", i ? ", " : "");
        menutool_json_string(stdout, m.host.activated[i].c_str());
    }
    printf("], \"open_events\": [");
    for (size_t i = 0; i < m.host.open_events.size(); ++i) printf(i ? ", %d" : "%d", m.host.open_events[i]);
    printf("]}\n");
    menutool_menu_free(&m);
    return 0;
}

int menutool_theme(int argc, char** argv) {
    if (argc != 1) return menutool_error("theme needs one ID");
    LauncherTheme t;
    launcher_theme_for_game(&t, argv[0]);
    auto hex = [](const RezColor& c) {
        // Clamps to 0..1 and then truncates rather than rounds: 0.5 gives 127.5 and so 127. A
        // colour of (1, 0.5, 0) becomes 0xff7f00.
        auto ch = [](float v) { return v <= 0 ? 0u : v >= 1 ? 255u : (unsigned)(v * 255.0f); };
        return ch(c.r) << 16 | ch(c.g) << 8 | ch(c.b);
    };
    // The colours are quoted because JSON has no hexadecimal numbers.
    printf("{\"panel\": \"0x%06x\", \"accent2\": \"0x%06x\", \"border\": \"0x%06x\", \"control_hovered\": "
           "\"0x%06x\", \"text\": \"0x%06x\", \"text_muted\": \"0x%06x\", \"background\": \"0x%06x\"}\n",
           hex(t.panel), hex(t.accent2), hex(t.border), hex(t.control_hovered), hex(t.text), hex(t.text_muted),
           hex(t.background));
    return 0;
}
