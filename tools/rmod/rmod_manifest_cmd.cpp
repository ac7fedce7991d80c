// rmod manifest FILE: the package a manifest describes, as JSON.
// rmod digest FILE: a file's SHA-256.
#include <cstdio>
#include "mods/rmod_files.h"
#include "mods/rmod_manifest.h"
#include "rmod_commands.h"
#include "rmod_json.h"

using namespace RecompMod;

// The default branch covers the boolean type and any value not named above it, so the result is
// never null.
static const char* type_name(OptionType t) {
    switch (t) {
        case OptionType::choice: return "choice";
        case OptionType::integer: return "integer";
        default: return "boolean";
    }
}

// An empty list still writes its member, as [], so readers of the output can rely on the key being
// there.
static void write_strings(JsonOut& j, const char* name, const std::vector<std::string>& list) {
    j.key(name);
    j.open('[');
    for (const auto& s : list) j.string(s);
    j.close(']');
}

// Members appear in the order of the calls below, and each open needs its close at the same level.
// Options and resources are flat arrays beside the features, not nested in them; each entry names
// its feature instead.
static std::string package_json(const Package& p) {
    JsonOut j;
    j.open('{');
    // The cast picks the int64_t overload of field. A plain int would convert equally well to
    // int64_t and to bool, and the call would be ambiguous.
    j.field("format_version", int64_t(p.format_version));
    j.field("id", p.id);
    j.field("version", p.version);
    j.field("name", p.name);
    j.field("author", p.author);
    j.field("description", p.description);
    j.field("license", p.license);
    j.key("targets");
    j.open('[');
    for (const auto& t : p.targets) {
        j.open('{');
        j.field("game_id", t.first);
        j.field("rom_sha256", t.second);
        j.close('}');
    }
    j.close(']');
    j.key("features");
    j.open('[');
    for (const Feature& f : p.features) {
        j.open('{');
        j.field("id", f.id);
        j.field("name", f.name);
        j.field("description", f.description);
        j.field("group", f.group);
        j.field("default_enabled", f.default_enabled);
        j.field("channel", f.channel);
        write_strings(j, "plugins", f.plugins);
        write_strings(j, "requires", f.requires_);
        j.close('}');
    }
    j.close(']');
    j.key("options");
    j.open('[');
    for (const Option& o : p.options) {
        j.open('{');
        j.field("feature", o.feature);
        j.field("id", o.id);
        j.field("label", o.label);
        j.field("description", o.description);
        j.field("group", o.group);
        // type_name returns const char*, which has its own field overload. Without that one the
        // pointer would convert to bool before std::string, and the type would print as true.
        j.field("type", type_name(o.type));
        j.field("default", o.default_);
        j.field("min", o.min);
        j.field("max", o.max);
        j.field("step", o.step);
        j.key("choices");
        j.open('[');
        // Each pair becomes an object with value and label, kept in list order; an option with no
        // choices gets an empty array.
        for (const auto& c : o.choices) {
            j.open('{');
            j.field("value", c.first);
            j.field("label", c.second);
            j.close('}');
        }
        j.close(']');
        j.close('}');
    }
    j.close(']');
    j.key("resources");
    j.open('[');
    for (const Resource& r : p.resources) {
        j.open('{');
        j.field("feature", r.feature);
        j.field("id", r.id);
        j.field("label", r.label);
        j.field("description", r.description);
        j.field("format", r.format);
        j.field("sha256", r.sha256);
        j.field("file_patterns", r.file_patterns);
        j.field("file_description", r.file_description);
        j.field("size", r.size);
        j.field("required", r.required);
        j.close('}');
    }
    j.close(']');
    j.close('}');
    return j.text;
}

// The JSON is printed only after the whole manifest has been read, so a refusal leaves standard
// output empty and a test can compare the two streams separately.
int rmod_cmd_manifest(int argc, char** argv) {
    if (argc != 1) return 2;
    Package package;
    std::string error;
    if (!read_manifest(argv[0], package, &error)) return rmod_refuse(error);
    printf("%s\n", package_json(package).c_str());
    return 0;
}

// Follows the same pattern as rmod_cmd_manifest: one argument exactly, then either the digest on
// standard output or the error on standard error.
int rmod_cmd_digest(int argc, char** argv) {
    if (argc != 1) return 2;
    std::string hex, error;
    if (!sha256_file(argv[0], hex, &error)) return rmod_refuse(error);
    printf("%s\n", hex.c_str());
    return 0;
}
