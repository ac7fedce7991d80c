// The span renderer under a private Xvfb with Mesa's llvmpipe. The CPU raster
// of each frame is the oracle: every rendered frame is read back (stride 1)
// and compared byte for byte.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "player/shell/gpu.h"
#include "player/shell/raster.h"
#include "player/shell/render_profile.h"
#include "tests/support/xvfb_display.h"

// Leaks inside the system's GL, X11, D-Bus and SDL libraries are theirs.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this hook by its name, hence the C linkage. Entries are separated by
    // newlines and matched against the frames of a leak's allocation stack.
    return "leak:swrast_dri.so\nleak:libLLVM\nleak:libGLX\nleak:libGL.so\nleak:libX11.so\nleak:libxcb\n"
           "leak:libdbus-1.so\nleak:libSDL2\n";
}

namespace {

// Registering in an initializer puts the display in place before main runs the tests, so it is up
// before open_renderer asks SDL for video. gtest owns the environment object and deletes it.
const auto* const kDisplay = ::testing::AddGlobalTestEnvironment(new XvfbDisplay);
SDL_Window* g_window;
SDL_Renderer* g_renderer;
SDL_Texture* g_streaming;

bool open_renderer() {
    // The driver hint has to be set before SDL_CreateRenderer, which reads it when it picks a
    // backend. A failing step returns false at once, and the caller decides whether that is an
    // assertion or an exit code.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    g_window = SDL_CreateWindow("gpu test", 0, 0, 640, 480, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    if (!g_window) return false;
    g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!g_renderer) return false;
    g_streaming = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, 768, 560);
    return g_streaming != nullptr;
}

// Every call of the renderer and the profile starts from a fresh state.
void restart(const char* stride = "1", int limit = 0) {
    // Both modules are torn down before the environment and the texture limit change, and
    // initialised again after, so the new settings are in place when the init calls run. The
    // profile comes up before the renderer.
    cdi_gpu_reset(0);
    cdi_render_profile_shutdown();
    setenv("CDI_GPU_PROFILE", "1", 1);
    if (stride)
        setenv("CDI_GPU_READBACK_STRIDE", stride, 1);
    else
        unsetenv("CDI_GPU_READBACK_STRIDE");
    cdi_gpu_set_texture_limit_for_test(limit);
    // An ASSERT in a helper returns from the helper alone: a failure here is recorded, but the
    // calling test goes on.
    ASSERT_EQ(cdi_render_profile_init(g_renderer, g_streaming), 1);
    ASSERT_EQ(cdi_gpu_init(g_renderer, g_streaming), 1);
}

// Matches the key with its quotes and colon and no space after it; the 3 skips those three
// characters. A missing key gives ~0, which equals none of the expected counts. The first match
// wins, which matters for names like "frames" that the profile JSON holds both at the top level
// and under "jobs".
uint64_t json_number(const std::string& text, const std::string& key) {
    const size_t at = text.find("\"" + key + "\":");
    if (at == std::string::npos) return ~0ull;
    return strtoull(text.c_str() + at + key.size() + 3, nullptr, 10);
}
std::string gpu_state() {
    char buf[1024];
    cdi_gpu_state(buf, sizeof buf);
    return buf;
}
std::string profile_state() {
    static char buf[8192];
    cdi_render_profile_state(buf, sizeof buf);
    return buf;
}

// One frame of test rows, built through the span tables. Row kinds cycle:
// mode 0 with alpha 0/128/255; mode 1 weights 0/31/63; mode 2 mixes that
// clamp; mode 3; channels 0-15 under small weights; spans ending at 255,
// 256, 257; one span; one span per pixel.
uint32_t g_sequence = 1;
// Each row goes through begin, spans and finish in order; the whole set is then published and
// acquired back as one frame. The caller owns that frame and hands it to cdi_raster_release.
RasterFrame* build_frame(uint32_t w, uint32_t h) {
    cdi_raster_capture(1);
    for (uint32_t r = 0; r < h; ++r) {
        cdi_raster_begin(r, w, h);
        auto span = [&](uint32_t x0, uint32_t x1, uint32_t a, uint32_t b, uint32_t mode) {
            // Clamping keeps the fixed columns below usable on narrow frames: at width 32,
            // span(255, 256) becomes 31..32. Spans may then repeat the last pixel, but they don't
            // come out empty.
            cdi_raster_span(x0 < w ? x0 : w - 1, x1 < w ? x1 : w, a, b, mode);
        };
        // Width 768 gives 256, so the thirds are 0..256, 256..512 and 512..768. Width 1 would give
        // 0 and an empty first span, hence the floor of 1.
        const uint32_t third = w / 3 ? w / 3 : 1;
        switch (r % 8) {
        case 0:
            span(0, third, 0x00123456, 0, 0);
            span(third, 2 * third, 0x80654321, 0, 0);
            span(2 * third, w, 0xFFABCDEF, 0, 0);
            break;
        case 1:
            // The mode sits in the low two bits, one weight from bit 2 and a second from bit 8,
            // six bits each. Weight 31 in mode 1 is 31 << 2 | 1 = 125.
            span(0, third, 0x00C08040, 0, 0 << 2 | 1);
            span(third, 2 * third, 0x00C08040, 0, 31 << 2 | 1);
            span(2 * third, w, 0x00C08040, 0, 63 << 2 | 1);
            break;
        case 2:
            // At full weights the channels 0xF0 and 0xE0 add up to 464, well past 255; the second
            // span stays at the dark end.
            span(0, w / 2 ? w / 2 : 1, 0xFFF0F0F0, 0xE0E0E0, 63 << 2 | 63 << 8 | 2);
            span(w / 2, w, 0xFF000000, 0x050A0F, 40 << 2 | 20 << 8 | 2);
            break;
        case 3: span(0, w, 0x00405060, 0x102030, 17 << 2 | 9 << 8 | 3); break;
        case 4:
            // As 7 and 64 share no factor, the second weight also runs through all 64 values on a
            // wide row. At x = 10 the colour is 0xFF0A0F02, the weights are 10 and 70 % 64 = 6,
            // and the mode is 1.
            for (uint32_t x = 0; x < w; ++x) span(x, x + 1, 0xFF000000 | (x & 15) << 16 | ((x + 5) & 15) << 8 | (x & 7),
                                                   0x0F0F0F, (x % 64) << 2 | ((x * 7) % 64) << 8 | (x % 3));
            break;
        case 5:
            // The cuts fall just before, on and just after column 256, where the renderer's first
            // tile ends.
            span(0, 255, 0xFF111111, 0, 0);
            span(255, 256, 0xFF222222, 0, 0);
            span(256, 257, 0xFF333333, 0, 0);
            span(257, w, 0xFF444444, 0, 0);
            break;
        case 6: span(0, w, 0xFF7F7F7F, 0, 0); break;
        default:
            // From x = 255 the product no longer fits in 24 bits and spills into the top byte; the
            // OR with 0xFF000000 keeps alpha at 255 regardless.
            for (uint32_t x = 0; x < w; ++x) span(x, x + 1, 0xFF000000 | x * 0x010203u, 0, 0);
            break;
        }
        cdi_raster_finish();
    }
    std::vector<uint32_t> px(size_t(w) * h, 0);
    // The sequence runs on across tests; restart does not set it back.
    cdi_raster_publish(px.data(), w, h, g_sequence++);
    return cdi_raster_acquire();
}

// Renders a frame with the CPU raster as its read-back reference.
SDL_Texture* render(RasterFrame* frame, uint32_t density, std::vector<uint32_t>* cpu = nullptr) {
    std::vector<uint32_t> reference(size_t(frame->width) * frame->height, 0);
    // The length is passed in pixels, not bytes.
    cdi_raster_native(frame, reference.data(), uint32_t(reference.size()));  // fails on a missing row
    cdi_render_profile_frame();
    // The render call sits between the profile's frame and finish calls so that its work is
    // counted to that frame. A null result means the renderer declined the frame and the CPU path
    // has to show it.
    SDL_Texture* t = cdi_gpu_render(frame, density, reference.data());
    cdi_render_profile_finish();
    if (cpu) *cpu = reference;
    return t;
}

class Gpu : public ::testing::Test {
protected:
    // The window and renderer are opened once and shared by the suite; SetUp then resets the
    // modules on top of them for each test.
    static void SetUpTestSuite() { ASSERT_TRUE(open_renderer()) << SDL_GetError(); }
    // The window and its GL driver stay until the process ends, so that the
    // leak checker can name the libraries its suppressions are about.
    static void TearDownTestSuite() {
        cdi_gpu_reset(0);
        cdi_render_profile_shutdown();
    }
    void SetUp() override { restart(); }
    void TearDown() override { cdi_raster_capture(0); }
};

TEST_F(Gpu, FramesMatchTheCpuRasterAtEachDensity) {
    // With tiles of 256 by 16 native pixels, 300x17 leaves a partial second column (44 pixels) and
    // a partial second row (1 line). 1x1 is the smallest frame.
    struct Size {
        uint32_t w, h;
    } sizes[] = {{768, 560}, {720, 480}, {1, 1}, {300, 17}};
    for (const Size& s : sizes) {
        for (uint32_t density : {1u, 2u, 4u}) {
            restart();
            RasterFrame* frame = build_frame(s.w, s.h);
            ASSERT_NE(frame, nullptr);
            ASSERT_NE(render(frame, density), nullptr) << s.w << "x" << s.h << " density " << density;
            cdi_raster_release(frame);
            const std::string p = profile_state();
            // Checked together with the mismatches: zero mismatches would prove nothing if no
            // read-back had taken place.
            EXPECT_EQ(json_number(p, "native_readbacks"), 1u) << p;
            EXPECT_EQ(json_number(p, "native_mismatches"), 0u) << s.w << "x" << s.h << " density " << density;
            // The 12 is the length of the key with its quotes, colon and opening quote; the 16
            // characters after it are the hash.
            const size_t c = p.find("\"cpu_hash\":\""), g = p.find("\"gpu_hash\":\"");
            EXPECT_EQ(p.substr(c + 12, 16), p.substr(g + 12, 16));
            EXPECT_EQ(json_number(gpu_state(), "effective_scale"), density);
        }
    }
}

TEST_F(Gpu, UnchangedFrameUploadsNothingAndDrawsOncePerTile) {
    RasterFrame* frame = build_frame(768, 560);
    ASSERT_NE(render(frame, 1), nullptr);
    const std::string first = gpu_state();
    EXPECT_EQ(json_number(first, "source_uploads"), 560u);
    // 768 / 256 = 3 tiles across and 560 / 16 = 35 down make 105 draws. The counters add up over
    // frames, so the second render brings 210.
    EXPECT_EQ(json_number(first, "draw_calls"), 105u);
    ASSERT_NE(render(frame, 1), nullptr);
    const std::string second = gpu_state();
    EXPECT_EQ(json_number(second, "source_uploads"), 560u) << "nothing uploaded again";
    EXPECT_EQ(json_number(second, "draw_calls"), 210u);
    EXPECT_EQ(json_number(second, "frames"), 2u);
    cdi_raster_release(frame);

    // A new raster epoch uploads every row again and counts a reset.
    const uint64_t resets = json_number(second, "resets");
    // The rows built next have the same content as before, so the further 560 uploads come from
    // the new epoch and not from changed pixels.
    cdi_raster_reset();
    frame = build_frame(768, 560);
    ASSERT_NE(render(frame, 1), nullptr);
    cdi_raster_release(frame);
    const std::string third = gpu_state();
    EXPECT_EQ(json_number(third, "source_uploads"), 1120u);
    EXPECT_EQ(json_number(third, "resets"), resets + 1);
    EXPECT_EQ(json_number(profile_state(), "native_mismatches"), 0u);
}

TEST_F(Gpu, DensityIsHalvedToFitTheTextureLimit) {
    // A tile is 256 * density wide. Density 64 needs 16384, so a limit of 8192 halves it once to
    // 32 and 4096 twice to 16. Density 3 needs 768 and stays. Limit 0 sets no test limit.
    struct Case {
        int limit;
        uint32_t requested, effective;
    } cases[] = {{8192, 64, 32}, {4096, 64, 16}, {0, 64, 64}, {4096, 3, 3}};
    for (const Case& c : cases) {
        restart("1", c.limit);
        RasterFrame* frame = build_frame(16, 16);
        ASSERT_NE(render(frame, c.requested), nullptr) << c.limit;
        cdi_raster_release(frame);
        const std::string s = gpu_state();
        EXPECT_EQ(json_number(s, "effective_scale"), c.effective) << c.limit;
        EXPECT_EQ(json_number(s, "virtual_width"), 16u * c.effective);
        // Tiles keep their full 256 by 16 size even for this 16-wide frame: at density 32 that is
        // 8192 * 512 * 4 = 16777216 bytes.
        EXPECT_EQ(json_number(s, "tile_bytes"), uint64_t(256 * c.effective) * (16 * c.effective) * 4);
        EXPECT_EQ(json_number(profile_state(), "native_mismatches"), 0u) << c.limit;
    }
    restart("1", 0);
    RasterFrame* frame = build_frame(16, 16);
    EXPECT_EQ(render(frame, 0), nullptr) << "density outside 1..64";
    EXPECT_EQ(render(frame, 65), nullptr);
    EXPECT_EQ(json_number(gpu_state(), "fallback_active"), 1u);
    EXPECT_NE(render(frame, 1), nullptr) << "a density fallback is not sticky";
    cdi_raster_release(frame);
}

TEST_F(Gpu, BadLinesFailUntilTheNextReset) {
    // Hand-made frames: one line of 769 spans, and one with a missing row.
    auto* wide = static_cast<RasterLine*>(calloc(1, sizeof(RasterLine) + 769 * sizeof(RasterSpan)));
    // One more than a span per pixel on a 768-wide row.
    wide->count = 769;
    wide->identity = 1u << 30;
    // Start and end are packed in one word, start in the low 16 bits: span 5 is 5 | 6 << 16 =
    // 0x60005.
    for (uint32_t i = 0; i < 769; ++i) wide->spans[i] = RasterSpan{i | (i + 1) << 16, 0xFF000000, 0, 0};
    auto* frame = static_cast<RasterFrame*>(calloc(1, sizeof(RasterFrame)));
    frame->width = 768;
    frame->height = 1;
    frame->lines[0] = wide;
    // The second pass puts a null pointer in the row's place. The restart inside the loop clears
    // the failure left by the first pass.
    for (RasterLine* line : {wide, static_cast<RasterLine*>(nullptr)}) {
        restart();
        frame->lines[0] = line;
        EXPECT_EQ(render(frame, 1), nullptr);
        EXPECT_EQ(json_number(gpu_state(), "failed"), 1u);
        RasterFrame* good = build_frame(64, 4);
        EXPECT_EQ(render(good, 1), nullptr) << "failed is sticky";
        cdi_raster_release(good);
        // Two renders returned null, yet the count is 1: staying in the fallback does not count
        // again.
        EXPECT_EQ(json_number(gpu_state(), "fallbacks"), 1u);
    }
    // These two came from calloc and not from the raster, so they go back through free and not
    // cdi_raster_release.
    free(wide);
    free(frame);
    restart();
    RasterFrame* good = build_frame(64, 4);
    EXPECT_NE(render(good, 1), nullptr) << "a reset clears it";
    cdi_raster_release(good);
}

TEST_F(Gpu, SdlGlStateIsRestored) {
    // Some state SDL might leave behind, set on purpose.
    CdiGpuGlState before{}, after{};
    RasterFrame* frame = build_frame(300, 40);
    for (uint32_t density : {1u, 2u}) {
        // The state is read right before and right after the render, with no other SDL call
        // between them that could change it.
        cdi_gpu_read_gl_state(&before);
        ASSERT_NE(render(frame, density), nullptr);
        cdi_gpu_read_gl_state(&after);
        EXPECT_TRUE(before == after) << "density " << density;
        // The checks on single fields repeat part of the comparison above so that a failure shows
        // which state differs.
        EXPECT_EQ(memcmp(before.viewport, after.viewport, sizeof before.viewport), 0);
        EXPECT_EQ(before.program, after.program);
        EXPECT_EQ(before.draw_framebuffer, after.draw_framebuffer);
        EXPECT_EQ(memcmp(before.enabled, after.enabled, sizeof before.enabled), 0);
        EXPECT_EQ(memcmp(before.unpack, after.unpack, sizeof before.unpack), 0);
    }
    cdi_raster_release(frame);
    // SDL still draws: a clear of the window reads back as the clear colour.
    SDL_SetRenderTarget(g_renderer, nullptr);
    SDL_SetRenderDrawColor(g_renderer, 10, 20, 30, 255);
    SDL_RenderClear(g_renderer);
    uint32_t px = 0;
    SDL_Rect one{0, 0, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(g_renderer, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4), 0);
    // 10, 20 and 30 are 0x0A, 0x14 and 0x1E, under an alpha of 0xFF.
    EXPECT_EQ(px, 0xFF0A141Eu);
}

TEST_F(Gpu, ReadbackStride) {
    struct Case {
        const char* stride;  // null: the default
        // Over sequences 1 to 130, stride 50 reads back at 50 and 100, and the default at 60 and
        // 120. Both "0" and the unparsable "x7" turn read-back off.
        uint64_t readbacks, last;
    } cases[] = {{"0", 0, 0}, {nullptr, 2, 120}, {"x7", 0, 0}, {"50", 2, 100}};
    for (const Case& c : cases) {
        restart(c.stride);
        RasterFrame* frame = build_frame(32, 16);
        for (uint64_t seq = 1; seq <= 130; ++seq) {
            // One frame is reused under a new number each time, since the stride is judged by the
            // sequence and not by a count of renders.
            frame->sequence = seq;
            std::vector<uint32_t> reference(32 * 16);
            cdi_raster_native(frame, reference.data(), uint32_t(reference.size()));
            cdi_render_profile_frame();
            cdi_gpu_render(frame, 1, cdi_render_profile_wants_readback(seq) ? reference.data() : nullptr);
        }
        cdi_raster_release(frame);
        const std::string p = profile_state();
        EXPECT_EQ(json_number(p, "native_readbacks"), c.readbacks) << (c.stride ? c.stride : "default");
        EXPECT_EQ(json_number(p, "readback_generation"), c.last) << (c.stride ? c.stride : "default");
        EXPECT_EQ(json_number(p, "native_mismatches"), 0u);
    }
}

TEST_F(Gpu, QueriesNotYetAvailableAreMissesNotMeasurements) {
    RasterFrame* frame = build_frame(32, 16);
    for (int i = 0; i < 20; ++i) render(frame, 1);
    std::string p = profile_state();
    EXPECT_EQ(json_number(p, "gpu_timestamps"), 1u);
    const uint64_t measured = json_number(p, "frames");
    EXPECT_EQ(measured, 20u);
    // While held, query results count as not yet available. How many misses 20 frames give is left
    // open, so the check below asks for at least one.
    cdi_render_profile_hold_queries_for_test(1);
    for (int i = 0; i < 20; ++i) render(frame, 1);
    cdi_render_profile_hold_queries_for_test(0);
    p = profile_state();
    EXPECT_GE(json_number(p, "query_misses"), 1u);
    cdi_raster_release(frame);
}

TEST_F(Gpu, StatesAreJson) {
    RasterFrame* frame = build_frame(64, 32);
    render(frame, 2);
    cdi_raster_release(frame);
    const std::string text = profile_state();
    const char* build = getenv("CDI_BUILD_DIR");
    ASSERT_NE(build, nullptr);
    const std::string path = std::string(build) + "/test-output/gpu_state.json";
    system(("mkdir -p '" + std::string(build) + "/test-output'").c_str());
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(text.c_str(), f);
    // Closing flushes the text, which the Python process then reads from disk.
    fclose(f);
    // The script stands in double quotes for the shell, so its own strings use single ones. It
    // exits with 0 if the keys are there and the renderer is available, with 3 if not; text that
    // isn't JSON raises and also gives a nonzero status.
    const std::string check =
        "python3 -c \"import json,sys; d=json.load(open(sys.argv[1])); j=d['jobs']; "
        "keys=['ok','enabled','gpu_timestamps','renderer','vendor','version','frames','uploads','upload_bytes',"
        "'cpu_ns','gpu_counts','gpu_ns','gpu_max_ns','query_misses','native_readbacks','native_mismatches',"
        "'readback_generation','cpu_hash','gpu_hash','gpu_total_kib','gpu_free_kib']; "
        "jk=['available','failed','frames','source_uploads','source_upload_bytes','draw_calls','resets',"
        "'requested_scale','effective_scale','virtual_width','virtual_height','output_width','output_height',"
        "'tile_bytes','owned_gpu_bytes','fallback_active','fallbacks']; "
        "sys.exit(0 if all(k in d for k in keys) and all(k in j for k in jk) and j['available']==1 else 3)\" '" +
        path + "'";
    EXPECT_EQ(system(check.c_str()), 0) << text;
}

// Under an old context without indirect drawing the renderer is unavailable
// and every field takes the CPU path. Mesa reads the overrides once per
// process, so this runs in a fresh one (on the same X server).
TEST(GpuFallbackDeathTest, OldContextWithoutIndirectDraws) {
    // Each step leaves with its own code, 2 to 5, so a failure names the step. The child must exit
    // with 0 and its stderr must match the pattern. Two renders again count as one fallback.
    EXPECT_EXIT(
        {
            setenv("MESA_GL_VERSION_OVERRIDE", "3.3COMPAT", 1);
            setenv("MESA_EXTENSION_OVERRIDE", "-GL_ARB_multi_draw_indirect -GL_ARB_draw_indirect", 1);
            if (!open_renderer()) _exit(2);
            if (cdi_gpu_init(g_renderer, g_streaming) != 0) _exit(3);
            cdi_raster_capture(1);
            RasterFrame* frame = build_frame(768, 280);
            if (cdi_gpu_render(frame, 1, nullptr) != nullptr) _exit(4);
            cdi_gpu_render(frame, 1, nullptr);
            char buf[1024];
            cdi_gpu_state(buf, sizeof buf);
            if (json_number(buf, "fallbacks") != 1 || json_number(buf, "available") != 0) _exit(5);
            _exit(0);
        },
        ::testing::ExitedWithCode(0), "\\[gpu\\] portable native job fallback requested=1 effective=1 native=768x280");
}

}  // namespace
