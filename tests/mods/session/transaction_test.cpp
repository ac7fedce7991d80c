// The mod handle and the activation transaction against a mock host that
// records every call; identities come from python's hashlib.
#include <gtest/gtest.h>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>
#include "mod_test_support.h"
#include "mods/rmod.h"

namespace {

// Binds plans to runtime handles, applies patches and claims through a mock host, and checks the
// result, error text, host call log and identity. MockHost supplies the callbacks and can refuse a
// chosen call; Patches owns the bytes a raw patch list points into. A successful apply runs begin,
// a read per patch, a write per patch, a hook per claim, then finish 1. A refused write or claim
// undoes the writes backwards and ends with finish 0. Apply needs a bound plan, which the
// Transaction fixture sets up. RecompMod::active_runtime is shared by the tests, so a test that
// changes it must reset it to null.
const std::string kGame = "cdi.test-game";
const std::string kSha = std::string(64, 'a');
const std::string kPlan = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// A host with one 64 KiB space per region name it knows ("ram", "bios").
struct MockHost {
    std::vector<std::string> calls;
    std::map<std::string, std::vector<uint8_t>> spaces;
    int refuse_write = 0;        // the n-th write call (1-based) is refused
    int refuse_restore = 0;      // the n-th restoring write (1-based) is refused
    std::string refuse_claim;    // this claim is refused
    bool refuse_begin = false;
    bool throw_in_begin = false;
    int writes = 0, restores = 0;
    // Set by the first refused write or claim and not cleared afterwards. From then on write()
    // logs and counts its calls as restores, so a host that has refused one of these cannot serve
    // a second ordinary transaction.
    bool restoring = false;
    std::string game = kGame, sha = kSha;
    // The runtime that was active while begin ran, kept so a test can look at it after the call
    // has returned.
    Runtime* seen_active = nullptr;
    // Its user field points back at this object, so a copied MockHost would still send its calls
    // to the original.
    ModHost record{};

    MockHost() {
        spaces["ram"].assign(0x10000, 0);
        spaces["bios"].assign(0x10000, 0);
        record = ModHost{this, nullptr, nullptr, begin, read, write, hook, finish};
    }
    // Refreshes both text pointers on each call, because tests assign new values to game and sha,
    // which can move their characters. Other changes to record, such as a null hook, stay in
    // place.
    const ModHost* host() {
        record.game_id = game.c_str();
        record.image_sha256 = sha.c_str();
        return &record;
    }
    static MockHost& of(void* user) { return *static_cast<MockHost*>(user); }
    uint8_t* bytes(const char* region, uint64_t offset, uint64_t length) {
        auto it = spaces.find(region);
        // The order matters: once offset is known to be within the space, size minus offset cannot
        // wrap. Testing offset + length instead would let an offset near 2^64 wrap round to a
        // small sum.
        if (it == spaces.end() || offset > it->second.size() || length > it->second.size() - offset) return nullptr;
        return it->second.data() + offset;
    }
    static int begin(void* user) {
        MockHost& h = of(user);
        h.seen_active = RecompMod::active_runtime;
        h.calls.push_back("begin");
        if (h.throw_in_begin) throw std::runtime_error("host exploded");
        return h.refuse_begin ? 0 : 1;
    }
    static int read(void* user, const char* region, uint64_t offset, uint8_t* dst, uint64_t length) {
        MockHost& h = of(user);
        h.calls.push_back("read " + std::string(region) + " " + std::to_string(offset));
        // A range outside the known spaces makes the read fail, which apply reports with the same
        // error as bytes that differ.
        const uint8_t* p = h.bytes(region, offset, length);
        if (!p) return 0;
        memcpy(dst, p, length);
        return 1;
    }
    static int write(void* user, const char* region, uint64_t offset, const uint8_t* src, uint64_t length) {
        MockHost& h = of(user);
        const bool restore = h.restoring;
        h.calls.push_back((restore ? "restore " : "write ") + std::string(region) + " " + std::to_string(offset));
        // Writes and restores have separate counters, and the count rises before the comparison,
        // so the default 0 matches no call. With refuse_write = 3 the third write returns before
        // memcpy and leaves the memory as it was; the next write call is then taken as restore
        // number 1.
        if (restore ? ++h.restores == h.refuse_restore : ++h.writes == h.refuse_write) {
            h.restoring = true;
            return 0;
        }
        uint8_t* p = h.bytes(region, offset, length);
        if (!p) return 0;
        memcpy(p, src, length);
        return 1;
    }
    static int hook(void* user, const char* claim) {
        MockHost& h = of(user);
        h.calls.push_back("hook " + std::string(claim));
        if (claim == h.refuse_claim) {
            // After a refused claim the next writes can only be the rollback, so they are logged
            // as restores.
            h.restoring = true;
            return 0;
        }
        return 1;
    }
    static void finish(void* user, int committed) { of(user).calls.push_back("finish " + std::to_string(committed)); }
};

// Owns one runtime and destroys it at the end of the scope. Do not copy it, since both copies
// would destroy the same runtime.
struct Handle {
    Runtime* h = rmod_create();
    ~Handle() { rmod_destroy(h); }
    operator Runtime*() const { return h; }
    Runtime* operator->() const { return h; }
};

std::vector<uint8_t> filled(size_t n, uint8_t v) { return std::vector<uint8_t>(n, v); }

// A patch list over owned byte vectors.
struct Patches {
    std::vector<std::vector<uint8_t>> expected, replacement;
    std::vector<std::string> regions;
    std::vector<ModPatch> list;
    // The list is rebuilt on each call because growing the vectors can move the strings, and a
    // short string's characters move with it, which would leave older region pointers stale. The
    // patch length comes from e, so r must have the same size.
    void add(const std::string& region, uint64_t offset, std::vector<uint8_t> e, std::vector<uint8_t> r) {
        regions.push_back(region);
        expected.push_back(std::move(e));
        replacement.push_back(std::move(r));
        list.clear();
        for (size_t i = 0; i < regions.size(); ++i)
            list.push_back(ModPatch{regions[i].c_str(), offset_of(i, offset), expected[i].data(), replacement[i].data(),
                                    expected[i].size()});
    }
    std::vector<uint64_t> offsets;
    // Only the newest patch lacks a stored offset when the loop in add() runs. On the third add,
    // indexes 0 and 1 return their stored values and index 2 appends newest, so the loop has to go
    // upwards.
    uint64_t offset_of(size_t i, uint64_t newest) {
        if (i == offsets.size()) offsets.push_back(newest);
        return offsets[i];
    }
    // Copies the same patches as plain values, so the expected identity is computed without the
    // pointers handed to apply.
    std::vector<OraclePatch> oracle() const {
        std::vector<OraclePatch> v;
        for (size_t i = 0; i < regions.size(); ++i) v.push_back({regions[i], offsets[i], expected[i], replacement[i]});
        return v;
    }
};

// The result borrows the characters of texts, which must outlive it and stay unchanged.
std::vector<const char*> pointers(const std::vector<std::string>& texts) {
    std::vector<const char*> v;
    for (const auto& t : texts) v.push_back(t.c_str());
    return v;
}

TEST(ModIdentity, ItemIsLittleEndianLengthThenBytes) {
    std::vector<uint8_t> stream;
    RecompMod::identity_text(stream, "abc");
    // The length takes eight bytes, lowest first, so "abc" gives 8 + 3 = 11 bytes. The empty text
    // then adds its eight length bytes alone, which makes 19.
    EXPECT_EQ(stream, (std::vector<uint8_t>{3, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'}));
    RecompMod::identity_text(stream, "");
    EXPECT_EQ(stream.size(), 19u);
}

TEST(ModHandle, FreshHandleErrorIdentityAndActivation) {
    EXPECT_STREQ(rmod_error(nullptr), "Null mod context");
    Handle h;
    ASSERT_NE(h.h, nullptr);
    EXPECT_STREQ(rmod_error(h), "");
    uint8_t id[32];
    // The non-zero fill shows that the call writes all 32 bytes for an unbound handle instead of
    // leaving the buffer alone.
    memset(id, 0x55, sizeof id);
    rmod_identity(h, id);
    for (uint8_t b : id) EXPECT_EQ(b, 0);
    // These two calls have no result to check; the test only needs them to return.
    rmod_identity(nullptr, id);
    rmod_identity(h, nullptr);
    // Activating an unbound handle returns 0 without setting an error text, so a caller cannot
    // tell this case from the message.
    EXPECT_EQ(rmod_activate(h), 0);
    EXPECT_STREQ(rmod_error(h), "");
    EXPECT_EQ(rmod_activate(nullptr), 0);
    EXPECT_EQ(rmod_bind_plan(nullptr, kGame.c_str(), kSha.c_str(), kPlan.c_str()), 0);
    EXPECT_EQ(rmod_apply(nullptr, nullptr, 0, nullptr, 0, nullptr, nullptr), 0);
    EXPECT_TRUE(h->valid);
    EXPECT_TRUE(h->committed_valid);
    EXPECT_FALSE(h->initialized);
    EXPECT_EQ(h->activating, nullptr);
}

TEST(ModHandle, IdentityIsThePlanAfterBindAndAfterApply) {
    Handle h;
    ASSERT_EQ(rmod_bind_plan(h, kGame.c_str(), kSha.c_str(), kPlan.c_str()), 1);
    uint8_t id[32];
    rmod_identity(h, id);
    EXPECT_EQ(hex_of(id, 32), kPlan);
    EXPECT_EQ(rmod_activate(h), 1);  // bound, but no catalog: nothing runs
    MockHost host;
    uint8_t activation[32];
    ASSERT_EQ(rmod_apply(h, nullptr, 0, nullptr, 0, host.host(), activation), 1);
    rmod_identity(h, id);
    EXPECT_EQ(hex_of(id, 32), kPlan);
    // The activation identity goes out through apply's last argument. It differs from the plan,
    // and rmod_identity keeps giving the plan.
    EXPECT_NE(hex_of(activation, 32), kPlan);
}

TEST(ModHandle, StateNeedsAnActiveRuntime) {
    ASSERT_EQ(RecompMod::active_runtime, nullptr);
    try {
        RecompMod::state();
        FAIL() << "state() without an active runtime";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "no active mod context");
    }
}

// The active runtime comes back after a refused call, a call an exception
// passed through, and calls nested on another handle.
TEST(ModHandle, ActiveRuntimeRestoredOnEveryWayOut) {
    Handle outer, inner;
    // A non-null value is needed here: with null, code that merely cleared the active runtime
    // would look the same as code that restored it.
    Runtime* sentinel = inner.h;
    RecompMod::active_runtime = sentinel;

    EXPECT_EQ(rmod_bind_plan(outer, "", kSha.c_str(), kPlan.c_str()), 0);
    EXPECT_EQ(RecompMod::active_runtime, sentinel);

    ASSERT_EQ(rmod_bind_plan(outer, kGame.c_str(), kSha.c_str(), kPlan.c_str()), 1);
    MockHost host;
    host.throw_in_begin = true;
    // The exception thrown in begin does not leave apply; it becomes result 0, with the
    // exception's text as the error.
    EXPECT_EQ(rmod_apply(outer, nullptr, 0, nullptr, 0, host.host(), nullptr), 0);
    EXPECT_STREQ(rmod_error(outer), "host exploded");
    EXPECT_EQ(host.seen_active, outer.h);
    EXPECT_EQ(RecompMod::active_runtime, sentinel);

    // A host whose begin runs a call on another handle.
    struct Nested {
        static int begin(void* user) {
            Runtime* other = static_cast<Runtime*>(user);
            Runtime* before = RecompMod::active_runtime;
            // The arguments form a valid plan, so the bind succeeds and switches the active
            // runtime for its duration. Returning the comparison makes begin refuse, and the outer
            // apply fail, if the old value is not back.
            rmod_bind_plan(other, "x", std::string(64, 'b').c_str(), std::string(64, 'c').c_str());
            return RecompMod::active_runtime == before;
        }
    };
    Handle third;
    ModHost nested = *host.host();
    // user is now a Runtime and not a MockHost, so begin and finish must both be replaced, as the
    // mock's versions would cast it to the wrong type. The mock's read, write and hook stay but
    // are not reached, because there are no patches or claims.
    nested.user = third.h;
    nested.begin = Nested::begin;
    nested.finish = [](void*, int) {};
    EXPECT_EQ(rmod_apply(outer, nullptr, 0, nullptr, 0, &nested, nullptr), 1);
    EXPECT_TRUE(third->committed);
    EXPECT_EQ(RecompMod::active_runtime, sentinel);
    // inner is destroyed when this scope ends, and StateNeedsAnActiveRuntime asserts that the
    // pointer is null.
    RecompMod::active_runtime = nullptr;
}

TEST(ModBindPlan, RefusedTextsKeepTheEarlierPlan) {
    Handle h;
    ASSERT_EQ(rmod_bind_plan(h, kGame.c_str(), kSha.c_str(), kPlan.c_str()), 1);
    std::string upper = kPlan;
    upper[5] = 'A';
    // Each row spoils one text and leaves the other two valid: an upper-case digit, hashes of 63
    // and 65 characters, a plan of 63, a non-hex "g" at the correct length of 64, and an empty
    // game name.
    const std::vector<std::vector<std::string>> texts = {
        {kGame, kSha, upper},
        {kGame, std::string(63, 'a'), kPlan},
        {kGame, std::string(65, 'a'), kPlan},
        {kGame, kSha, kPlan.substr(1)},
        {kGame, std::string(63, '0') + "g", kPlan},
        {"", kSha, kPlan},
    };
    for (const auto& t : texts) {
        EXPECT_EQ(rmod_bind_plan(h, t[0].c_str(), t[1].c_str(), t[2].c_str()), 0) << t[1] << " " << t[2];
        EXPECT_STREQ(rmod_error(h), "Invalid resolved-plan identity");
    }
    EXPECT_EQ(rmod_bind_plan(h, nullptr, kSha.c_str(), kPlan.c_str()), 0);
    EXPECT_EQ(rmod_bind_plan(h, kGame.c_str(), nullptr, kPlan.c_str()), 0);
    EXPECT_EQ(rmod_bind_plan(h, kGame.c_str(), kSha.c_str(), nullptr), 0);
    // The handle stays committed to the first plan after the refusals, so a failed bind does not
    // unbind it.
    EXPECT_TRUE(h->committed);
    EXPECT_EQ(h->target_game_id, kGame);
    uint8_t id[32];
    rmod_identity(h, id);
    EXPECT_EQ(hex_of(id, 32), kPlan);
}

// googletest builds a new fixture object for each test, so the handle, host memory, counters and
// call log start fresh each time.
struct Transaction : ::testing::Test {
    Handle h;
    MockHost host;
    uint8_t identity[32] = {};
    void SetUp() override { ASSERT_EQ(rmod_bind_plan(h, kGame.c_str(), kSha.c_str(), kPlan.c_str()), 1); }
    int apply(const Patches& p, const std::vector<std::string>& claims) {
        auto c = pointers(claims);
        // Empty lists go in as null with count 0, a pairing apply accepts; null with a count of 1
        // is refused in PlanAndHostChecks.
        return rmod_apply(h, p.list.empty() ? nullptr : p.list.data(), p.list.size(), c.empty() ? nullptr : c.data(),
                          c.size(), host.host(), identity);
    }
    std::string id() const { return hex_of(identity, 32); }
};

TEST_F(Transaction, EmptyTransactionIdentityIsPlanAndTwoItems) {
    // A host without a hook callback is accepted as long as there are no claims to pass to it.
    host.record.hook = nullptr;
    ASSERT_EQ(rmod_apply(h, nullptr, 0, nullptr, 0, host.host(), identity), 1);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"begin", "finish 1"}));
    EXPECT_EQ(id(), oracle_identity(kPlan, kGame, kSha, {}, {}));
    EXPECT_STREQ(rmod_error(h), "");
}

TEST_F(Transaction, PatchesAndClaimsInOrderWithOracleIdentity) {
    Patches p;
    host.spaces["ram"][0x1000] = 7;
    std::vector<uint8_t> guard = filled(16, 0);
    guard[0] = 7;
    p.add("ram", 0x1000, guard, filled(16, 0xAB));
    // The first patch covers 0x1000 up to but not including 0x1010, since 0x1000 + 16 = 0x1010, so
    // this one starts right where it ends.
    p.add("ram", 0x1010, filled(4, 0), filled(4, 0xCD));  // touches, does not overlap
    p.add("bios", 0x1000, filled(2, 0), filled(2, 0x11));  // same range, other region
    const std::vector<std::string> claims = {"hud.on", "disable.hud.off"};
    ASSERT_EQ(apply(p, claims), 1) << rmod_error(h);
    // The reads for all three patches come before the first write, so a guard that fails leaves
    // nothing to undo. Offsets are logged in decimal: 0x1000 is 4096 and 0x1010 is 4112.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"begin", "read ram 4096", "read ram 4112", "read bios 4096",
                                                    "write ram 4096", "write ram 4112", "write bios 4096", "hook hud.on",
                                                    "hook disable.hud.off", "finish 1"}));
    EXPECT_EQ(host.spaces["ram"][0x100F], 0xAB);
    EXPECT_EQ(host.spaces["ram"][0x1013], 0xCD);
    EXPECT_EQ(id(), oracle_identity(kPlan, kGame, kSha, p.oracle(), claims));

    // The same claims again give the same identity; swapped claims another.
    const std::string first = id();
    // The first apply replaced the bytes its guards expect, so the memory must return to its
    // starting state before the same patches can pass again.
    for (auto& r : host.spaces) std::fill(r.second.begin(), r.second.end(), 0);
    host.spaces["ram"][0x1000] = 7;
    ASSERT_EQ(apply(p, claims), 1);
    EXPECT_EQ(id(), first);
    for (auto& r : host.spaces) std::fill(r.second.begin(), r.second.end(), 0);
    host.spaces["ram"][0x1000] = 7;
    ASSERT_EQ(apply(p, {"disable.hud.off", "hud.on"}), 1);
    EXPECT_NE(id(), first);
    EXPECT_EQ(id(), oracle_identity(kPlan, kGame, kSha, p.oracle(), {"disable.hud.off", "hud.on"}));
}

// Refusals before any host call: the first failing patch or claim decides.
TEST_F(Transaction, ValidationRefusalsMakeNoHostCall) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, std::pair<uint64_t, uint64_t>>> patches;  // region, (offset, length)
        std::vector<std::string> claims;
        const char* error;
    };
    // Several rows sit right at a limit. 0x10000001 is one byte above 0x10000000, and 16 +
    // (0x10000000 - 15) gives that same total across two patches. UINT64_MAX - 3 plus 4 is exactly
    // 2^64, which wraps to 0. The last row is wrong in both its patch and its claim, and the patch
    // error is the one reported.
    const Case cases[] = {
        {"overlap by one", {{"ram", {0x1000, 16}}, {"ram", {0x100F, 4}}}, {}, "Overlapping patch claims"},
        {"inside another", {{"bios", {0, 100}}, {"bios", {10, 1}}}, {}, "Overlapping patch claims"},
        {"zero length", {{"ram", {0, 0}}}, {}, "Invalid patch extent"},
        {"bad region", {{"RAM", {0, 1}}}, {}, "Invalid patch extent"},
        {"reserved region", {{"nul", {0, 1}}}, {}, "Invalid patch extent"},
        {"too long", {{"ram", {0, 0x10000001}}}, {}, "Invalid patch extent"},
        {"total one over", {{"ram", {0, 16}}, {"bios", {0, 0x10000000 - 15}}}, {}, "Invalid patch extent"},
        {"wraps 2^64", {{"ram", {UINT64_MAX - 3, 4}}}, {}, "Invalid patch extent"},
        {"bad claim", {}, {"Hud"}, "Invalid or duplicate hook claim"},
        {"duplicate claim", {}, {"hud", "x", "hud"}, "Invalid or duplicate hook claim"},
        {"empty claim", {}, {""}, "Invalid or duplicate hook claim"},
        {"patch before claim", {{"ram", {0, 0}}}, {"Hud"}, "Invalid patch extent"},
    };
    // One large buffer serves every pointer; refused patches are never read.
    static uint8_t big[128];
    for (const Case& c : cases) {
        // The region names are collected in full before any pointer to them is taken, because a
        // later push_back could move them.
        std::vector<std::string> regions;
        for (auto& p : c.patches) regions.push_back(p.first);
        std::vector<ModPatch> list;
        for (size_t i = 0; i < c.patches.size(); ++i)
            list.push_back({regions[i].c_str(), c.patches[i].second.first, big, big, c.patches[i].second.second});
        auto claims = pointers(c.claims);
        host.calls.clear();
        EXPECT_EQ(rmod_apply(h, list.empty() ? nullptr : list.data(), list.size(), claims.empty() ? nullptr : claims.data(),
                             claims.size(), host.host(), identity),
                  0)
            << c.name;
        EXPECT_STREQ(rmod_error(h), c.error) << c.name;
        EXPECT_TRUE(host.calls.empty()) << c.name;
    }
    // The last offset below 2^64 still passes validation (the host refuses it).
    ModPatch edge{"ram", UINT64_MAX - 3, big, big, 3};
    EXPECT_EQ(rmod_apply(h, &edge, 1, nullptr, 0, host.host(), nullptr), 0);
    EXPECT_STREQ(rmod_error(h), "Expected-byte guard failed");
}

TEST_F(Transaction, PlanAndHostChecks) {
    static uint8_t b[1];
    ModPatch one{"ram", 0, b, b, 1};
    const char* claim = "hud";
    // Each of these refusals shares one error text and must leave the call log empty, so not even
    // begin has run.
    auto expect_refused = [&](const ModHost* hp, const ModPatch* p, uint64_t np, const char* const* c, uint64_t nc) {
        host.calls.clear();
        EXPECT_EQ(rmod_apply(h, p, np, c, nc, hp, nullptr), 0);
        EXPECT_STREQ(rmod_error(h), "Invalid or uncommitted activation plan");
        EXPECT_TRUE(host.calls.empty());
    };
    expect_refused(nullptr, nullptr, 0, nullptr, 0);
    // Differs from the bound game name only in letter case, which shows that the comparison is
    // exact.
    host.game = "CDI.test-game";
    expect_refused(host.host(), nullptr, 0, nullptr, 0);
    host.game = kGame;
    host.sha = std::string(64, 'b');
    expect_refused(host.host(), nullptr, 0, nullptr, 0);
    host.sha = kSha;
    expect_refused(host.host(), nullptr, 1, nullptr, 0);
    expect_refused(host.host(), nullptr, 0, nullptr, 1);
    ModHost no_hook = *host.host();
    no_hook.hook = nullptr;
    expect_refused(&no_hook, nullptr, 0, &claim, 1);
    // finish is required even when the patch itself is valid and there are no claims.
    ModHost no_finish = *host.host();
    no_finish.finish = nullptr;
    expect_refused(&no_finish, &one, 1, nullptr, 0);
    ModHost null_game = *host.host();
    null_game.game_id = nullptr;
    expect_refused(&null_game, nullptr, 0, nullptr, 0);

    // 4,096 claims pass, 4,097 are refused before any host call.
    std::vector<std::string> names;
    for (int i = 0; i < 4097; ++i) names.push_back("c" + std::to_string(i));
    auto claims = pointers(names);
    host.calls.clear();
    EXPECT_EQ(rmod_apply(h, nullptr, 0, claims.data(), 4096, host.host(), nullptr), 1);
    // 4,096 hook calls plus begin and finish.
    EXPECT_EQ(host.calls.size(), 4098u);
    expect_refused(host.host(), nullptr, 0, claims.data(), 4097);
    // These patches all cover the same byte, yet the plan error is reported and not the overlap
    // error, so the count is checked first.
    std::vector<ModPatch> patches(4097, one);
    expect_refused(host.host(), patches.data(), 4097, nullptr, 0);

    Handle unbound;
    host.calls.clear();
    EXPECT_EQ(rmod_apply(unbound, nullptr, 0, nullptr, 0, host.host(), nullptr), 0);
    EXPECT_STREQ(rmod_error(unbound), "Invalid or uncommitted activation plan");
}

TEST_F(Transaction, BeginRefusedAndGuardFailure) {
    Patches p;
    p.add("ram", 0, filled(4, 0), filled(4, 9));
    p.add("ram", 8, filled(4, 1), filled(4, 9));  // RAM holds zeros: guard fails here
    host.refuse_begin = true;
    EXPECT_EQ(apply(p, {}), 0);
    EXPECT_STREQ(rmod_error(h), "Engine transaction unavailable");
    // A refused begin gets no finish call, as no transaction was opened.
    EXPECT_EQ(host.calls, std::vector<std::string>{"begin"});

    host.refuse_begin = false;
    host.calls.clear();
    EXPECT_EQ(apply(p, {"hud"}), 0);
    EXPECT_STREQ(rmod_error(h), "Expected-byte guard failed");
    // The first guard matches, but its patch is not written because the second guard fails first.
    // The transaction was open by then, so it is closed with finish 0.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"begin", "read ram 0", "read ram 8", "finish 0"}));
    EXPECT_EQ(host.spaces["ram"][0], 0);
}

TEST_F(Transaction, RefusedWriteRollsBackInReverse) {
    Patches p;
    for (int i = 0; i < 5; ++i) p.add("ram", uint64_t(16 * i), filled(4, 0), filled(4, uint8_t(i + 1)));
    host.refuse_write = 3;
    EXPECT_EQ(apply(p, {"hud"}), 0);
    EXPECT_STREQ(rmod_error(h), "Activation rolled back");
    // Skips the begin call and the five reads. The refused third write is restored along with the
    // two that succeeded, while the patches at 48 and 64 and the claim are never reached.
    const std::vector<std::string> tail(host.calls.begin() + 6, host.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"write ram 0", "write ram 16", "write ram 32", "restore ram 32",
                                              "restore ram 16", "restore ram 0", "finish 0"}));
    for (uint8_t b : host.spaces["ram"]) ASSERT_EQ(b, 0);
}

TEST_F(Transaction, RefusedClaimRestoresEveryPatch) {
    Patches p;
    p.add("ram", 0, filled(2, 0), filled(2, 1));
    p.add("bios", 0, filled(2, 0), filled(2, 2));
    host.refuse_claim = "b";
    EXPECT_EQ(apply(p, {"a", "b", "c"}), 0);
    EXPECT_STREQ(rmod_error(h), "Activation rolled back");
    // Claim "c" is not offered after "b" is refused. The accepted "a" gets no undo call of its
    // own; finish 0 is what tells the host that the transaction failed.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"begin", "read ram 0", "read bios 0", "write ram 0", "write bios 0",
                                                    "hook a", "hook b", "restore bios 0", "restore ram 0", "finish 0"}));
    EXPECT_EQ(host.spaces["ram"][0], 0);
    EXPECT_EQ(host.spaces["bios"][0], 0);
}

TEST_F(Transaction, RefusedRestoreGivesMinusOneAfterTryingAll) {
    Patches p;
    for (int i = 0; i < 3; ++i) p.add("ram", uint64_t(8 * i), filled(2, 0), filled(2, 5));
    host.refuse_claim = "hud";
    host.refuse_restore = 2;
    // Result -1 sets this apart from 0, where the old bytes are back in place. Here the second
    // restore, at offset 8, is refused, yet offset 0 is still restored and finish 0 still follows.
    EXPECT_EQ(apply(p, {"hud"}), -1);
    EXPECT_STREQ(rmod_error(h), "Byte restoration failed; stop guest execution");
    const std::vector<std::string> tail(host.calls.end() - 4, host.calls.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"restore ram 16", "restore ram 8", "restore ram 0", "finish 0"}));
}

}  // namespace
