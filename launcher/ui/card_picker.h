// The memory-card manager's file chooser: card images and single-save files,
// one blocking desktop dialog per request. It reports every outcome in its
// result and never changes a card.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace cardpicker {

enum class Kind : int { OpenCard = 0, SaveCard = 1, ExportSave = 2, ImportSave = 3 };

struct Request {
    Kind kind = Kind::OpenCard;
    std::filesystem::path path; // the suggested file, or a folder to start in; may be empty
};

struct Result {
    std::filesystem::path path; // the chosen file, empty when none
    std::string error;          // failure text, empty unless the dialog failed
};

// Description and pattern pairs, each text NUL-terminated, the list ended by
// an empty text.
inline constexpr char card_filter[] = "PS1 memory cards\0*.mcd;*.mcr;*.mc;*.srm\0All files\0*.*\0";
inline constexpr char save_filter[] = "PS1 single saves\0*.mcs\0All files\0*.*\0";

// The dialog's flag bits; the open and save sets keep their historic values.
enum : uint32_t {
    kOverwritePrompt = 0x2,
    kNoChangeDir = 0x8,
    kPathMustExist = 0x800,
    kFileMustExist = 0x1000,
    kExplorer = 0x80000,
};
constexpr uint32_t kOpenFlags = kExplorer | kFileMustExist | kPathMustExist | kNoChangeDir; // 0x81808
constexpr uint32_t kSaveFlags = kExplorer | kPathMustExist | kNoChangeDir | kOverwritePrompt; // 0x8080A
constexpr size_t kNameBufferSize = 32768;

// What one dialog is asked to show; `name` is the file-name field, in and out.
struct Dialog {
    bool save = false;
    const char* title = "";
    const char* filter = nullptr; // one of the tables above; its first pair is preselected
    const char* default_extension = "";
    std::string initial_folder; // empty: the dialog's own default place
    uint32_t flags = 0;
    char* name = nullptr;
    size_t name_size = 0;
};

// Returns non-zero when a file was chosen (its path then in `name`).
using DialogFunction = int (*)(Dialog& dialog);
// After a zero return: 0 the user cancelled, any other value a failure code.
using ErrorFunction = unsigned long (*)();

// The dialog settings of a kind; any other value counts as OpenCard.
Dialog dialog_for(Kind kind);

// Runs one dialog for the request and waits for it. A null `dialog` is the
// desktop dialog (zenity, else kdialog) and a null `last_error` its outcome.
Result choose(const Request& request, DialogFunction dialog, ErrorFunction last_error);

// The desktop dialog and its outcome, as `choose` uses them by default.
int desktop_dialog(Dialog& dialog);
unsigned long desktop_last_error();

} // namespace cardpicker
