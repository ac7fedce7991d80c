// menutool rows: the menu's view after the actions, as one JSON object.
#include <cstdlib>
#include <cstring>

#include "tools/menutool/menutool.h"

// Prints the menu as it stands and then what the host recorded, all on one line. `title_size` is
// the buffer size handed to the title call, so a small one shows how a long title is cut.
static void print_rows(FILE* out, MenutoolMenu* m, size_t title_size) {
    const RecompRuntimeUi* ui = m->ui;
    fprintf(out, "{\"open\": %d, \"in_section\": %d, \"sections\": [", ui->open, ui->in_section);
    for (size_t i = 0; i < ui->section_count; ++i) {
        if (i) fputs(", ", out);
        menutool_json_string(out, ui->section_names[i]);
    }
    // One zeroed byte more than the call is told about keeps the text terminated whatever it does
    // with its last byte, and gives a size of 0 a valid buffer.
    std::vector<char> title(title_size + 1, 0);
    recomp_runtime_ui_page_title(ui, title.data(), title_size);
    fputs("], \"title\": ", out);
    menutool_json_string(out, title.data());
    fputs(", \"rows\": [", out);
    size_t count = recomp_runtime_ui_view_row_count(ui);
    for (size_t i = 0; i < count; ++i) {
        RecompRuntimeUiRow row;
        recomp_runtime_ui_view_row(ui, i, &row);
        fputs(i ? ", {\"label\": " : "{\"label\": ", out);
        menutool_json_string(out, row.label);
        fputs(", \"value\": ", out);
        menutool_json_string(out, row.value);
        // Inside a section, a row with no item behind it is reported as a folder; outside a
        // section the flag is 0 for every row.
        fprintf(out, ", \"enabled\": %d, \"folder\": %d}", row.enabled, ui->in_section && !row.item ? 1 : 0);
    }
    fprintf(out, "], \"selected\": %zu, \"status\": ", recomp_runtime_ui_view_selected_row(ui));
    menutool_json_string(out, ui->status_text);
    fprintf(out, ", \"status_ticks\": %d, \"activated\": [", (int)ui->status_ticks);
    for (size_t i = 0; i < m->host.activated.size(); ++i) {
        if (i) fputs(", ", out);
        menutool_json_string(out, m->host.activated[i].c_str());
    }
    fputs("], \"stored\": {", out);
    bool first = true;
    for (const auto& [key, value] : m->host.stored) {
        if (!first) fputs(", ", out);
        first = false;
        menutool_json_string(out, key.c_str());
        // Printed without quotes, so the stored text must already be a JSON value.
        fprintf(out, ": %s", value.c_str());
    }
    fputs("}, \"open_events\": [", out);
    for (size_t i = 0; i < m->host.open_events.size(); ++i) fprintf(out, i ? ", %d" : "%d", m->host.open_events[i]);
    fputs("]}\n", out);
}

int menutool_rows(int argc, char** argv) {
    MenutoolMenu m;
    size_t title_size = 256;
    for (int i = 0; i < argc;) {
        int used = menutool_menu_option(&m, argc, argv, i);
        if (used < 0) return 2;
        if (used > 0) {
            i += used;
            continue;
        }
        if (strcmp(argv[i], "--title-size") == 0 && i + 1 < argc) {
            char* end = nullptr;
            long n = strtol(argv[i + 1], &end, 10);
            // The empty text needs its own test, since strtol would leave `*end` at zero and
            // return 0 for it. 0 itself is accepted.
            if (!*argv[i + 1] || *end || n < 0 || n > 4096) return menutool_error("bad --title-size", argv[i + 1]);
            title_size = (size_t)n;
            i += 2;
            continue;
        }
        return menutool_error("unknown argument", argv[i]);
    }
    int rc = menutool_menu_build(&m);
    // Code 3 still yields a JSON object, so a reader of stdout can tell this case from an error.
    if (rc == 3) {
        printf("{\"menu\": null}\n");
        return 3;
    }
    if (rc == 0) print_rows(stdout, &m, title_size);
    menutool_menu_free(&m);
    return rc;
}
