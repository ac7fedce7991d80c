/*
 * Builds packages directly in a runtime handle and puts their files in a fresh temporary folder,
 * so tests need no manifests. A test adds packages, features and resources, records choices, then
 * validates; committing also copies that result into the committed fields and sets the flags
 * activation looks at. The handle and the folder live as long as the fixture.
 */
#include "catalog_fixture.h"
#include <unistd.h>
#include <cstdio>
#include <fstream>

namespace fs = std::filesystem;
using namespace RecompMod;

Catalog::Catalog() : h(rmod_create()) {
    // mkdtemp replaces the X characters in place, so the template has to be a writable array.
    char t[] = "/tmp/mod_catalog_XXXXXX";
    dir = mkdtemp(t);
    h->root = dir;
    h->target_game_id = kGame;
    h->rom_sha256 = kSha;
}

Catalog::~Catalog() {
    rmod_destroy(h);
    fs::remove_all(dir);
}

Package& Catalog::add(const std::string& id, const std::string& version) {
    Package& p = h->packages[id][version];
    p.format_version = 1;
    p.id = id;
    p.version = version;
    p.name = id;
    p.root = dir / "packages" / id / version;
    fs::create_directories(p.root);
    p.targets = {{kGame, kSha}};
    return p;
}

Feature& Catalog::feature(Package& p, const std::string& id, bool on) {
    // Adding another feature can move the list's elements, so finish using the returned reference
    // before the next call for the same package.
    p.features.emplace_back();
    p.features.back().id = id;
    p.features.back().name = id;
    p.features.back().default_enabled = on;
    return p.features.back();
}

Resource& Catalog::resource(Package& p, const std::string& feature, const std::string& id, const std::string& format) {
    p.resources.emplace_back();
    Resource& r = p.resources.back();
    r.feature = feature;
    r.id = id;
    r.label = id;
    r.format = format;
    return r;
}

std::string Catalog::file(const std::string& name, const std::string& bytes) {
    const fs::path p = dir / name;
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the path is used.
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
}

FeatureSelection& Catalog::choose(const std::string& package, const std::string& feature) {
    return h->selections[package].features[feature];
}

Validation Catalog::run() {
    Validation v;
    EXPECT_EQ(run_guarded(h, [&](Runtime& r) {
                  v = validate(r);
                  return 1;
              }),
              1)
        << rmod_error(h);
    // A copy is stored because the caller also receives the result.
    store_validation(*h, Validation(v));
    return v;
}

void Catalog::commit() {
    const Validation v = run();
    h->committed_valid = v.valid;
    h->committed_diagnostics = v.diagnostics;
    h->committed_resolved = v.resolved;
    h->committed = true;
    h->initialized = true;
}

std::string sha256sum_of(const std::string& path) {
    std::string out;
    if (FILE* p = popen(("sha256sum '" + path + "'").c_str(), "r")) {
        char buf[128];
        // sha256sum prints the 64 hex digits first; the result stays empty if nothing can be read.
        if (fgets(buf, sizeof buf, p)) out.assign(buf, 64);
        pclose(p);
    }
    return out;
}
