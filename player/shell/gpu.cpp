// OpenGL span renderer. Each video line is one row of a 769 x 560 RGBA32UI
// job texture (texel 0 = span count, then the spans); each row has one
// indirect draw command of six vertices (two triangles) a span. The frame is
// drawn in tiles of 256 x 16 native pixels (times the density) and blitted
// into the output texture, and, for a read-back, down into a native-size
// reference; at density 1 the tiles are drawn in place in the output.
#include "player/shell/gpu.h"

#include <SDL_opengl.h>

#include <cstdio>
#include <cstring>

#include "player/shell/render_profile.h"

namespace {

// One texel more than the largest span count, because texel 0 of a row holds the count. The vertex
// shader has this width written out as 4614 = 769 x 6, so changing kRasterMaxSpans means changing
// the shader text as well.
constexpr uint32_t kJobWidth = kRasterMaxSpans + 1;
constexpr uint32_t kJobRows = kRasterMaxRows;
// Only the width matters when a density is fitted to the texture limit: the tile is wider than it
// is high at every density.
constexpr uint32_t kTileW = 256, kTileH = 16;
// Sixteen bytes a row: one indirect command of four 32-bit words, 8,960 bytes for 560 rows.
constexpr uint64_t kIndirectBytes = kJobRows * 16;
constexpr uint64_t kJobTextureBytes = uint64_t(kJobWidth) * kJobRows * 16;  // 6,890,240

// Every entry point the renderer uses, loaded by name.
#define CDI_GL_FUNCTIONS(X)                                                                      \
    X(GetIntegerv, void, (GLenum, GLint*))                                                       \
    X(GetBooleanv, void, (GLenum, GLboolean*))                                                   \
    X(IsEnabled, GLboolean, (GLenum))                                                            \
    X(GetError, GLenum, ())                                                                      \
    X(Enable, void, (GLenum))                                                                    \
    X(Disable, void, (GLenum))                                                                   \
    X(ColorMask, void, (GLboolean, GLboolean, GLboolean, GLboolean))                             \
    X(Viewport, void, (GLint, GLint, GLsizei, GLsizei))                                          \
    X(Scissor, void, (GLint, GLint, GLsizei, GLsizei))                                           \
    X(PixelStorei, void, (GLenum, GLint))                                                        \
    X(ActiveTexture, void, (GLenum))                                                             \
    X(BindBuffer, void, (GLenum, GLuint))                                                        \
    X(GenBuffers, void, (GLsizei, GLuint*))                                                      \
    X(DeleteBuffers, void, (GLsizei, const GLuint*))                                             \
    X(BufferData, void, (GLenum, GLsizeiptr, const void*, GLenum))                               \
    X(BufferSubData, void, (GLenum, GLintptr, GLsizeiptr, const void*))                          \
    X(GenTextures, void, (GLsizei, GLuint*))                                                     \
    X(DeleteTextures, void, (GLsizei, const GLuint*))                                            \
    X(BindTexture, void, (GLenum, GLuint))                                                       \
    X(TexParameteri, void, (GLenum, GLenum, GLint))                                              \
    X(TexImage2D, void, (GLenum, GLint, GLint, GLsizei, GLsizei, GLint, GLenum, GLenum, const void*)) \
    X(TexSubImage2D, void, (GLenum, GLint, GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, const void*)) \
    X(CreateShader, GLuint, (GLenum))                                                            \
    X(ShaderSource, void, (GLuint, GLsizei, const GLchar* const*, const GLint*))                 \
    X(CompileShader, void, (GLuint))                                                             \
    X(GetShaderiv, void, (GLuint, GLenum, GLint*))                                               \
    X(GetShaderInfoLog, void, (GLuint, GLsizei, GLsizei*, GLchar*))                              \
    X(DeleteShader, void, (GLuint))                                                              \
    X(CreateProgram, GLuint, ())                                                                 \
    X(AttachShader, void, (GLuint, GLuint))                                                      \
    X(LinkProgram, void, (GLuint))                                                               \
    X(GetProgramiv, void, (GLuint, GLenum, GLint*))                                              \
    X(GetProgramInfoLog, void, (GLuint, GLsizei, GLsizei*, GLchar*))                             \
    X(DeleteProgram, void, (GLuint))                                                             \
    X(UseProgram, void, (GLuint))                                                                \
    X(GetUniformLocation, GLint, (GLuint, const GLchar*))                                        \
    X(Uniform1i, void, (GLint, GLint))                                                           \
    X(Uniform4i, void, (GLint, GLint, GLint, GLint, GLint))                                      \
    X(GenVertexArrays, void, (GLsizei, GLuint*))                                                 \
    X(DeleteVertexArrays, void, (GLsizei, const GLuint*))                                        \
    X(BindVertexArray, void, (GLuint))                                                           \
    X(MultiDrawArraysIndirect, void, (GLenum, const void*, GLsizei, GLsizei))                    \
    X(BindFramebuffer, void, (GLenum, GLuint))                                                   \
    X(GenFramebuffers, void, (GLsizei, GLuint*))                                                 \
    X(DeleteFramebuffers, void, (GLsizei, const GLuint*))                                        \
    X(FramebufferTexture2D, void, (GLenum, GLenum, GLenum, GLuint, GLint))                       \
    X(CheckFramebufferStatus, GLenum, (GLenum))                                                  \
    X(BlitFramebuffer, void, (GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLint, GLbitfield, GLenum)) \
    X(ClearColor, void, (GLfloat, GLfloat, GLfloat, GLfloat))                                    \
    X(Clear, void, (GLbitfield))

// One pointer per entry of the list above, so adding a function there both declares and loads it.
// The pointers are null until load_functions has run and again after cdi_gpu_reset, which is why
// the public functions test one before they call through the table.
struct GlFunctions {
#define CDI_GL_MEMBER(name, ret, args) ret(APIENTRY* name) args;
    CDI_GL_FUNCTIONS(CDI_GL_MEMBER)
#undef CDI_GL_MEMBER
};

// Six vertices per span (the two triangles of its quad), 769 x 6 per row:
// vertex v of the draw is corner v % 6 of span (v / 6) % 769 of row
// v / 4,614. One draw of a row's spans without instancing: a software GL
// pays for every instance as for a draw of its own.
const char* const kVertexShader = R"(#version 330 core
uniform usampler2D source_jobs;
uniform ivec4 region;
flat out uvec3 job;
const int kCorner[6] = int[6](0, 1, 2, 2, 1, 3);
void main() {
    int v = gl_VertexID;
    int row = v / 4614;
    int k = v - row * 4614;
    int index = k / 6;
    int corner = kCorner[k - index * 6];
    uvec4 span = texelFetch(source_jobs, ivec2(index + 1, row), 0);
    int a = clamp(int(span.x & 0xFFFFu) - region.x, 0, region.z);
    int b = clamp(int(span.x >> 16) - region.x, 0, region.z);
    int x = (corner & 1) == 0 ? a : b;
    int y = (corner >> 1) & 1;
    gl_Position = vec4(float(x) * 2.0 / float(region.z) - 1.0,
                       float(row - region.y + y) * 2.0 / float(region.w) - 1.0, 0.0, 1.0);
    job = span.yzw;
}
)";

// Integer division truncates toward zero here as in C, also for negative
// numerators (GLSL leaves that case open).
const char* const kFragmentShader = R"(#version 330 core
flat in uvec3 job;
out vec4 colour;
ivec3 weigh(ivec3 c, int w) {
    ivec3 n = w * (c - 16);
    return clamp(sign(n) * (abs(n) / 63) + 16, 0, 255);
}
ivec3 channels(uint c) { return ivec3(int((c >> 16) & 255u), int((c >> 8) & 255u), int(c & 255u)); }
void main() {
    uint mode = job.z & 3u;
    ivec3 c = channels(job.x);
    if (mode == 0u) {
        colour = vec4(vec3(c) / 255.0, float(job.x >> 24) / 255.0);
        return;
    }
    c = weigh(c, int((job.z >> 2) & 63u));
    if (mode == 2u) c = clamp(c + weigh(channels(job.y), int((job.z >> 8) & 63u)) - 16, 0, 255);
    colour = vec4(vec3(c) / 255.0, 1.0);
}
)";

// All state of the renderer that a reset throws away. Zero is the meaningful start value of each
// member: no object, nothing initialised, no identity known.
struct Gpu {
    SDL_Renderer* renderer;
    SDL_GLContext context;
    // Created and destroyed through SDL; the GLuint names below are the same textures as GL sees
    // them, so they must not be deleted through GL.
    SDL_Texture *tile, *output, *reference;
    GLuint tile_name, output_name, reference_name;
    GLuint program, vertex_array, jobs, indirect;
    // Indexed by the Framebuffer enum and generated in one call, so a nonzero first entry stands
    // for all three.
    GLuint framebuffer[3];  // output, reference, tile
    GLint region;
    // Identity of the line each row last took up. Zero means nothing known, so a line whose own
    // identity is 0 compares equal to a cleared row and is not uploaded.
    uint64_t identity[kJobRows];
    // The epoch the identities belong to; identities from different epochs are not compared.
    // epoch_known tells a real epoch 0 from the start value.
    uint64_t epoch;
    bool epoch_known;
    uint32_t output_w, output_h, tile_w, tile_h, reference_w, reference_h;
    // The density asked for and the one in use, which may be lower, then the size of the last
    // frame in video pixels.
    uint32_t requested, effective, native_w, native_h;
    bool density_reported;
    uint32_t reported[4];  // requested, effective, native size of the last density line
    // init_result is kept so that a second init call repeats the first answer. failed stays set
    // until cdi_gpu_reset, while fallback_active goes back to 0 with the next frame that succeeds.
    int initialised, init_result, available, failed, fallback_active;
    uint64_t frames, source_uploads, source_upload_bytes, draw_calls, resets, fallbacks;
    int texture_limit;
};

Gpu gpu;
GlFunctions gl;
// Kept outside Gpu so that a limit set by a test outlives a reset.
int s_test_limit;
// What the job texture and the indirect buffer hold, row by row.
uint32_t s_jobs[size_t(kJobWidth) * kJobRows * 4];
// Four words a row: vertex count, instance count, first vertex, base instance. The layout is fixed
// by GL for indirect array draws.
uint32_t s_commands[kJobRows * 4];

// The values index gpu.framebuffer, so their order may change but they must stay 0 to 2.
enum Framebuffer { kOutputFb = 0, kReferenceFb = 1, kTileFb = 2 };

// Entry i is saved in and restored from enabled[i]; the loops below run to 9, so a new entry needs
// both them and CdiGpuGlState widened.
constexpr GLenum kEnables[9] = {GL_BLEND,      GL_SCISSOR_TEST, GL_DEPTH_TEST,
                                GL_STENCIL_TEST, GL_CULL_FACE,  GL_DITHER,
                                GL_FRAMEBUFFER_SRGB, GL_RASTERIZER_DISCARD, GL_TEXTURE_2D};
// Paired by index with unpack[i]. The alignment must stay first: prepare_state sets it to 1 and
// zeroes the rest from index 1, and 0 is not a legal alignment.
constexpr GLenum kUnpack[6] = {GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_PIXELS,
                               GL_UNPACK_SKIP_ROWS, GL_UNPACK_SWAP_BYTES, GL_UNPACK_LSB_FIRST};

// SDL shares this context and remembers what it has bound, so whatever the renderer touches is
// read here first and put back by restore_state. A new kind of state used for drawing has to be
// added to both.
void read_state(CdiGpuGlState* s) {
    gl.GetIntegerv(GL_CURRENT_PROGRAM, &s->program);
    gl.GetIntegerv(GL_ACTIVE_TEXTURE, &s->active_texture);
    // The 2D binding belongs to a texture unit, and the renderer uses unit 0. That unit is
    // selected just for the query, then the caller's unit is made active again.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &s->texture_2d_unit0);
    gl.ActiveTexture(GLenum(s->active_texture));
    gl.GetIntegerv(GL_VERTEX_ARRAY_BINDING, &s->vertex_array);
    gl.GetIntegerv(GL_PIXEL_UNPACK_BUFFER_BINDING, &s->unpack_buffer);
    gl.GetIntegerv(GL_DRAW_INDIRECT_BUFFER_BINDING, &s->indirect_buffer);
    gl.GetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &s->read_framebuffer);
    gl.GetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &s->draw_framebuffer);
    gl.GetIntegerv(GL_VIEWPORT, s->viewport);
    gl.GetIntegerv(GL_SCISSOR_BOX, s->scissor);
    GLboolean mask[4];
    gl.GetBooleanv(GL_COLOR_WRITEMASK, mask);
    for (int i = 0; i < 4; ++i) s->colour_mask[i] = mask[i];
    for (int i = 0; i < 9; ++i) s->enabled[i] = gl.IsEnabled(kEnables[i]);
    for (int i = 0; i < 6; ++i) gl.GetIntegerv(kUnpack[i], &s->unpack[i]);
}

void set_enable(GLenum cap, bool on) { on ? gl.Enable(cap) : gl.Disable(cap); }

// The renderer's own drawing state: nothing enabled, full colour mask,
// tight unpacking, no unpack buffer.
void prepare_state() {
    // With the scissor test off, each later clear covers the whole attached texture and not a
    // leftover rectangle.
    for (GLenum cap : kEnables) gl.Disable(cap);
    gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    for (int i = 1; i < 6; ++i) gl.PixelStorei(kUnpack[i], 0);
    // With a buffer bound here, the pointer given to a texture upload would be taken as an offset
    // into that buffer and not as an address in memory.
    gl.BindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
}

void restore_state(const CdiGpuGlState& s) {
    gl.UseProgram(GLuint(s.program));
    // Unit 0 gets its texture back before the caller's unit becomes active; the other way round
    // the binding would land on the wrong unit.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, GLuint(s.texture_2d_unit0));
    gl.ActiveTexture(GLenum(s.active_texture));
    gl.BindVertexArray(GLuint(s.vertex_array));
    gl.BindBuffer(GL_PIXEL_UNPACK_BUFFER, GLuint(s.unpack_buffer));
    gl.BindBuffer(GL_DRAW_INDIRECT_BUFFER, GLuint(s.indirect_buffer));
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(s.read_framebuffer));
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, GLuint(s.draw_framebuffer));
    gl.Viewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
    gl.Scissor(s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
    gl.ColorMask(s.colour_mask[0], s.colour_mask[1], s.colour_mask[2], s.colour_mask[3]);
    // This comes after the active unit is restored, because the GL_TEXTURE_2D enable is kept per
    // unit. prepare_state turned it off on that same unit.
    for (int i = 0; i < 9; ++i) set_enable(kEnables[i], s.enabled[i]);
    for (int i = 0; i < 6; ++i) gl.PixelStorei(kUnpack[i], s.unpack[i]);
}

// Stops at the first name that cannot be found and leaves the pointers after it null. The context
// has to be current, as the addresses may depend on it.
bool load_functions() {
#define CDI_GL_LOAD(name, ret, args)                                                    \
    gl.name = reinterpret_cast<ret(APIENTRY*) args>(SDL_GL_GetProcAddress("gl" #name)); \
    if (!gl.name) return false;
    CDI_GL_FUNCTIONS(CDI_GL_LOAD)
#undef CDI_GL_LOAD
    return true;
}

// Gives the shader name, or 0 after printing the log. GL never hands out 0 as a shader name, so
// callers can test the result directly.
GLuint compile(GLenum kind, const char* source) {
    const GLuint shader = gl.CreateShader(kind);
    gl.ShaderSource(shader, 1, &source, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    char log[2048] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    fprintf(stderr, "[gpu] shader: %s\n", log);
    gl.DeleteShader(shader);
    return 0;
}

GLuint link_program() {
    const GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader);
    if (!vs) return 0;
    // The fragment shader takes the mode from bits 0-1 of a span's last word and the two weights
    // from bits 2-7 and 8-13. Weight 63 leaves a channel as it is. Weight 31 on channel 0 gives 31
    // x -16 = -496, then -496 / 63 = -7 by truncation, then -7 + 16 = 9; rounding down would give
    // 8.
    const GLuint fs = compile(GL_FRAGMENT_SHADER, kFragmentShader);
    if (!fs) {
        gl.DeleteShader(vs);
        return 0;
    }
    GLuint program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // An attached shader is just marked for deletion and goes away with the program, so both can
    // be given up here whether or not the link worked.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
        fprintf(stderr, "[gpu] link: %s\n", log);
        gl.DeleteProgram(program);
        program = 0;
    }
    return program;
}

// Gives 1 when the renderer can draw. The checks that need no GL object come first, so an early
// return leaves nothing to delete; objects made later stay in gpu and are removed by cdi_gpu_reset
// even when the result is 0.
int initialise(SDL_Renderer* renderer, SDL_Texture* streaming) {
    SDL_RendererInfo info;
    if (!renderer || !streaming || SDL_GetRendererInfo(renderer, &info) != 0) return 0;
    // Texture names and the context can be had only from SDL's "opengl" backend, and the output
    // must be a texture that can be rendered to.
    if (strcmp(info.name, "opengl") != 0 || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) return 0;
    float tw, th;
    // The bind is a trial: it shows that SDL gives out GL textures and makes SDL activate its own
    // context, which is the one remembered just below. The two coordinates are not used.
    if (SDL_GL_BindTexture(streaming, &tw, &th) != 0) return 0;
    SDL_GL_UnbindTexture(streaming);
    gpu.renderer = renderer;
    gpu.context = SDL_GL_GetCurrentContext();
    if (!load_functions()) return 0;

    GLint major = 0, minor = 0;
    gl.GetIntegerv(GL_MAJOR_VERSION, &major);
    gl.GetIntegerv(GL_MINOR_VERSION, &minor);
    gl.GetError();  // a context without version queries leaves an error behind
    // Multi-draw indirect is core from 4.3 on: 4 x 10 + 3 = 43 passes, 42 needs both extensions.
    // If the version queries failed, the sum is 0 and the extensions decide.
    if (major * 10 + minor < 43 && !(SDL_GL_ExtensionSupported("GL_ARB_multi_draw_indirect") &&
                                     SDL_GL_ExtensionSupported("GL_ARB_draw_indirect")))
        return 0;
    GLint limit = 0;
    // The smallest of GL's limit, SDL's limit and the test limit counts. The test limit can lower
    // the result but not raise it.
    gl.GetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    if (info.max_texture_width > 0 && info.max_texture_width < limit) limit = info.max_texture_width;
    if (s_test_limit > 0 && s_test_limit < limit) limit = s_test_limit;
    gpu.texture_limit = limit;
    if (limit < 768) return 0;

    CdiGpuGlState saved;
    // From here to restore_state the context holds the renderer's own bindings, so each return in
    // between has to restore first, as the failed link does.
    read_state(&saved);
    prepare_state();
    gpu.program = link_program();
    if (!gpu.program) {
        restore_state(saved);
        return 0;
    }
    gl.ActiveTexture(GL_TEXTURE0);
    gl.GenTextures(1, &gpu.jobs);
    gl.BindTexture(GL_TEXTURE_2D, gpu.jobs);
    // An integer texture cannot be filtered, and the default minifying filter expects mipmap
    // levels that are not made here; without nearest filtering the texture would be incomplete and
    // its texels unusable.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32UI, kJobWidth, kJobRows, 0, GL_RGBA_INTEGER, GL_UNSIGNED_INT,
                  nullptr);
    // The vertex array has no attributes: the shader works out its vertices from gl_VertexID. A
    // core profile still refuses to draw without one bound.
    gl.GenVertexArrays(1, &gpu.vertex_array);
    gl.UseProgram(gpu.program);
    // The sampler reads unit 0, where the job texture is bound for each frame. A uniform is set on
    // the program in use, hence the UseProgram before it.
    gl.Uniform1i(gl.GetUniformLocation(gpu.program, "source_jobs"), 0);
    gpu.region = gl.GetUniformLocation(gpu.program, "region");
    // Zero vertex counts, so a row that has not been uploaded yet draws nothing, although the
    // texels of the new job texture are undefined.
    static const uint32_t zeros[kJobRows * 4] = {};
    gl.GenBuffers(1, &gpu.indirect);
    gl.BindBuffer(GL_DRAW_INDIRECT_BUFFER, gpu.indirect);
    gl.BufferData(GL_DRAW_INDIRECT_BUFFER, kIndirectBytes, zeros, GL_DYNAMIC_DRAW);
    gl.GenFramebuffers(3, gpu.framebuffer);
    restore_state(saved);

    // GL holds an error until it is read, so one check here covers all the creation calls above.
    gpu.available = gl.GetError() == GL_NO_ERROR;
    // The largest tile is at density 64: 256 x 64 by 16 x 64 pixels of 4 bytes, 16384 x 1024 x 4 =
    // 67,108,864.
    fprintf(stderr, "[gpu] owned span renderer available=%d texture_limit=%d max_tile_bytes=67108864\n",
            gpu.available, gpu.texture_limit);
    return gpu.available;
}

// The common exit for a frame that is not drawn here; the null result tells the caller so. It
// prints on entering the fallback and when the requested density changes, but counts only the
// entry: three refusals at density 2 and one at 4 print two lines and add 1 to fallbacks.
SDL_Texture* fallback(uint32_t requested) {
    if (!gpu.fallback_active || requested != gpu.requested) {
        fprintf(stderr, "[gpu] portable native job fallback requested=%u effective=1 native=%ux%u\n", requested,
                gpu.native_w, gpu.native_h);
        if (!gpu.fallback_active) gpu.fallbacks += 1;
    }
    gpu.fallback_active = 1;
    gpu.requested = requested;
    gpu.effective = 1;
    return nullptr;
}

// SDL does not give out the GL name directly, so the texture is bound through SDL and the binding
// read back before it is released. Gives 0 when SDL cannot bind it.
GLuint texture_name(SDL_Texture* texture) {
    float tw, th;
    if (SDL_GL_BindTexture(texture, &tw, &th) != 0) return 0;
    GLint name = 0;
    gl.GetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    SDL_GL_UnbindTexture(texture);
    return GLuint(name);
}

// A render-target texture of the given size, made again when missing or
// of another size. False on failure.
bool target(SDL_Texture** texture, GLuint* name, uint32_t w, uint32_t h) {
    if (*texture) {
        int tw = 0, th = 0;
        SDL_QueryTexture(*texture, nullptr, nullptr, &tw, &th);
        if (uint32_t(tw) == w && uint32_t(th) == h) return true;
        SDL_DestroyTexture(*texture);
        *texture = nullptr;
    }
    *texture = SDL_CreateTexture(gpu.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, int(w), int(h));
    // The pointer is already null here if an old texture was destroyed, so a failed creation
    // leaves no dangling pointer and the next frame tries again.
    if (!*texture) return false;
    // The finished picture is copied as it is; blending would let its alpha mix in what lies
    // below.
    SDL_SetTextureBlendMode(*texture, SDL_BLENDMODE_NONE);
    *name = texture_name(*texture);
    return *name != 0;
}

// Leaves the framebuffer bound for both reading and drawing. It runs for every frame because
// target may have made a new texture since the last one.
bool attach(GLuint framebuffer, GLuint texture) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    return gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
}

// Uploads the rows whose line changed; false when a row cannot be drawn.
// The rows go into a copy of the job texture and the commands first, and
// the rows from the first to the last changed one go up in one upload each:
// a software GL waits for the drawing of the field before on every upload.
bool upload(const RasterFrame* frame) {
    // first == kJobRows means no changed row so far. width becomes the texel count of the longest
    // changed row, so the upload leaves out columns that no changed row uses.
    uint32_t first = kJobRows, last = 0, width = 0;
    for (uint32_t r = 0; r < frame->height; ++r) {
        const RasterLine* line = frame->lines[r];
        // A longer line would run into the next row of s_jobs. Rows before this one have already
        // recorded their identity without being sent; that does no harm because the caller then
        // sets failed, and leaving that state takes a reset, which clears the identities.
        if (!line || line->count > kRasterMaxSpans) return false;
        if (line->identity == gpu.identity[r]) continue;
        uint32_t* texels = s_jobs + size_t(r) * kJobWidth * 4;
        texels[0] = line->count;
        texels[1] = texels[2] = texels[3] = 0;
        // A span has to be exactly one 16-byte texel. The shader takes the start x from the low
        // half of the first word and the end x from the high half, and the colours, mode and
        // weights from the other three. Texels past the count keep old spans, which the command
        // below does not reach.
        memcpy(texels + 4, line->spans, line->count * sizeof(RasterSpan));
        // The first vertex carries the row number, since gl_VertexID starts from it. Row 2 with 3
        // spans gives {18, 1, 9228, 0}: vertices 9228 to 9245, which the shader divides by 4614 to
        // get row 2 and spans 0 to 2.
        const uint32_t command[4] = {6 * line->count, 1, 6 * kJobWidth * r, 0};
        memcpy(s_commands + r * 4, command, sizeof command);
        if (first == kJobRows) first = r;
        last = r;
        if (line->count + 1 > width) width = line->count + 1;
        gpu.identity[r] = line->identity;
        gpu.source_uploads += 1;
        // The count texel, the spans and the 16-byte command: 3 spans make 5 x 16 = 80 bytes.
        // Unchanged rows that go up again in between are not counted.
        gpu.source_upload_bytes += uint64_t(line->count + 2) * 16;
        cdi_render_profile_upload(uint64_t(line->count + 2) * 16);
    }
    if (first == kJobRows) return true;
    // Rows between the changed ones go up again as they were.
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, gpu.jobs);
    // The source rows are 769 texels apart while only width texels of each are sent, so GL has to
    // be told the stride. It is set back to 0, the tight packing from prepare_state.
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, GLint(kJobWidth));
    gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, GLint(first), GLsizei(width), GLsizei(last - first + 1), GL_RGBA_INTEGER,
                     GL_UNSIGNED_INT, s_jobs + size_t(first) * kJobWidth * 4);
    gl.PixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    gl.BindBuffer(GL_DRAW_INDIRECT_BUFFER, gpu.indirect);
    // Commands and texels cover the same range of rows, so a new span count does not meet old
    // spans. The offset is 16 bytes a row.
    gl.BufferSubData(GL_DRAW_INDIRECT_BUFFER, GLintptr(first) * 16, GLsizeiptr(last - first + 1) * 16,
                     s_commands + first * 4);
    return true;
}

// Draws video rows y to y + rows - 1, cut to columns x to x + cols - 1, over the whole current
// viewport. The program, vertex array, job texture and indirect buffer must be bound. The shader
// clamps both span ends to the region, so a span outside it shrinks to zero width and leaves no
// pixels.
void draw_call(uint32_t x, uint32_t y, uint32_t cols, uint32_t rows) {
    gl.Uniform4i(gpu.region, GLint(x), GLint(y), GLint(cols), GLint(rows));
    // With an indirect buffer bound, the pointer is a byte offset into it. For y = 32 and 16 rows
    // it is 512, and commands 32 to 47 are run.
    gl.MultiDrawArraysIndirect(GL_TRIANGLES, reinterpret_cast<const void*>(uintptr_t(y) * 16), GLsizei(rows),
                               16);
    gpu.draw_calls += 1;
}

// At density 1 the tile blit is a 1:1 copy, so the tiles are drawn straight
// into the output at their place, a row of tiles by one multi-draw of its
// rows: one render target for the whole field and no copies. Switching
// targets per tile makes a software GL finish each tile before the next (the
// copy reads what the draw wrote). The tiles still count one draw each.
void draw_tiles_in_place(uint32_t w, uint32_t h, bool reference) {
    gl.BindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer[kOutputFb]);
    // Cleared once for the whole field, since the strips below do not overlap. Pixels that no span
    // covers stay transparent black.
    gl.ClearColor(0, 0, 0, 0);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    const uint32_t tiles_across = (w + kTileW - 1) / kTileW;
    for (uint32_t y = 0; y < h; y += kTileH) {
        // The last strip may be shorter: 280 rows are 17 strips of 16 and one of 8.
        const uint32_t rows = h - y < kTileH ? h - y : kTileH;
        gl.Viewport(0, GLint(y), GLsizei(w), GLsizei(rows));
        draw_call(0, y, w, rows);
        // draw_call has counted one already. A width of 768 is three tiles, so 2 more are added
        // and the count matches that of tile-wise drawing.
        gpu.draw_calls += tiles_across - 1;
    }
    if (reference) {
        gl.BindFramebuffer(GL_READ_FRAMEBUFFER, gpu.framebuffer[kOutputFb]);
        gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, gpu.framebuffer[kReferenceFb]);
        // Output and reference have the same size here, so the copy is exact.
        gl.BlitFramebuffer(0, 0, GLint(w), GLint(h), 0, 0, GLint(w), GLint(h), GL_COLOR_BUFFER_BIT, GL_NEAREST);
    }
}

void draw_tiles(uint32_t w, uint32_t h, bool reference) {
    gl.UseProgram(gpu.program);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, gpu.jobs);
    gl.BindVertexArray(gpu.vertex_array);
    gl.BindBuffer(GL_DRAW_INDIRECT_BUFFER, gpu.indirect);
    const uint32_t e = gpu.effective;
    // cdi_gpu_render gives the output the native size whenever the density is 1, so this branch
    // takes all such frames and the tile loop below runs for higher densities.
    if (e == 1 && gpu.output_w == w && gpu.output_h == h) {
        draw_tiles_in_place(w, h, reference);
        return;
    }
    for (uint32_t y = 0; y < h; y += kTileH) {
        const uint32_t rows = h - y < kTileH ? h - y : kTileH;
        for (uint32_t x = 0; x < w; x += kTileW) {
            const uint32_t cols = w - x < kTileW ? w - x : kTileW;
            // One tile texture serves the whole field, so each tile has to be copied out before
            // the next one is drawn over it.
            gl.BindFramebuffer(GL_FRAMEBUFFER, gpu.framebuffer[kTileFb]);
            // A tile at the right or bottom edge fills only part of the texture, and the blits
            // below read just that part. At width 384 the second tile has 128 columns, 256 pixels
            // at density 2.
            gl.Viewport(0, 0, GLsizei(cols * e), GLsizei(rows * e));
            gl.ClearColor(0, 0, 0, 0);
            gl.Clear(GL_COLOR_BUFFER_BIT);
            draw_call(x, y, cols, rows);
            gl.BindFramebuffer(GL_READ_FRAMEBUFFER, gpu.framebuffer[kTileFb]);
            gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, gpu.framebuffer[kOutputFb]);
            // Both edges come from the same formula, so neighbouring tiles meet without gap or
            // overlap. The output is a whole multiple of the native size: with 384 columns shown
            // on 1152, the tile at x = 256 goes to 768 up to 1152.
            gl.BlitFramebuffer(0, 0, GLint(cols * e), GLint(rows * e), GLint(x * gpu.output_w / w),
                               GLint(y * gpu.output_h / h), GLint((x + cols) * gpu.output_w / w),
                               GLint((y + rows) * gpu.output_h / h), GL_COLOR_BUFFER_BIT, GL_NEAREST);
            if (reference) {
                // The read binding is still the tile, so only the draw side changes. Nearest
                // sampling picks one of the e x e pixels for each native pixel and mixes no
                // colours.
                gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, gpu.framebuffer[kReferenceFb]);
                gl.BlitFramebuffer(0, 0, GLint(cols * e), GLint(rows * e), GLint(x), GLint(y), GLint(x + cols),
                                   GLint(y + rows), GL_COLOR_BUFFER_BIT, GL_NEAREST);
            }
        }
    }
}

}  // namespace

// The first call decides. Later calls return the same result, whatever renderer they pass, until
// cdi_gpu_reset.
int cdi_gpu_init(SDL_Renderer* renderer, SDL_Texture* streaming_texture) {
    if (gpu.initialised) return gpu.init_result;
    gpu.initialised = 1;
    gpu.init_result = initialise(renderer, streaming_texture);
    if (!gpu.init_result) gpu.available = 0;
    return gpu.init_result;
}

// Takes effect at the next initialisation, not on a running renderer. Zero or less means no test
// limit.
void cdi_gpu_set_texture_limit_for_test(int limit) { s_test_limit = limit; }

// Leaves the state untouched while the GL functions are not loaded.
void cdi_gpu_read_gl_state(CdiGpuGlState* state) {
    if (state && gl.GetIntegerv) read_state(state);
}

// Gives the output texture with the frame drawn, or null when the frame was refused. The texture
// stays the renderer's own: a later call may destroy it to change its size, and cdi_gpu_reset
// destroys it. With reference_pixels, a native-size copy is made as well and handed to the
// read-back.
SDL_Texture* cdi_gpu_render(const RasterFrame* frame, uint32_t requested, const uint32_t* reference_pixels) {
    if (!frame) return nullptr;
    const uint32_t w = frame->width, h = frame->height;
    gpu.native_w = w;
    gpu.native_h = h;
    // The GL names mean nothing in another context, so a frame is refused while the renderer's
    // context is not current.
    if (!gpu.available || gpu.failed || SDL_GL_GetCurrentContext() != gpu.context || requested < 1 ||
        requested > 64)
        return fallback(requested);

    const uint32_t limit = uint32_t(gpu.texture_limit);
    // Halved until a tile is no wider than the limit. With a limit of 4096, a request of 64 goes
    // over 32 (8192 wide) to 16 (4096 wide).
    uint32_t e = requested;
    while (e > 1 && kTileW * e > limit) e /= 2;
    uint32_t out_w = w, out_h = h;
    if (e > 1) {
        int rw = 0, rh = 0;
        SDL_GetRendererOutputSize(gpu.renderer, &rw, &rh);
        // The smallest whole multiple of the native size that covers the wanted size, cut to the
        // limit. Native 384 and wanted 1000 give factor 3, so 1152; with a limit of 1024 the
        // factor drops to 2, so 768. A native size above the limit gives 0, which the check below
        // refuses.
        auto covering = [&](uint32_t native, int want) {
            // rw and rh stay 0 if SDL cannot tell the output size; the factor is then 1.
            uint32_t f = want > 0 ? (uint32_t(want) + native - 1) / native : 1;
            if (f < 1) f = 1;
            if (f > limit / native) f = limit / native;
            return native * f;
        };
        out_w = covering(w, rw);
        out_h = covering(h, rh);
    }
    if (out_w < 1 || out_h < 1 || out_w > limit || out_h > limit) return fallback(requested);
    const uint32_t tile_w = kTileW * e, tile_h = kTileH * e;
    // The textures are made before the GL state is saved, as creating and binding them through SDL
    // changes that state.
    if (!target(&gpu.output, &gpu.output_name, out_w, out_h) || !target(&gpu.tile, &gpu.tile_name, tile_w, tile_h) ||
        (reference_pixels && !target(&gpu.reference, &gpu.reference_name, w, h)))
        return fallback(requested);
    gpu.output_w = out_w;
    gpu.output_h = out_h;
    gpu.tile_w = tile_w;
    gpu.tile_h = tile_h;
    if (reference_pixels) {
        gpu.reference_w = w;
        gpu.reference_h = h;
    }
    // Prints when the densities or the native size change. The output size is not compared, so
    // resizing the window alone prints nothing.
    if (!gpu.density_reported || requested != gpu.reported[0] || e != gpu.reported[1] || w != gpu.reported[2] ||
        h != gpu.reported[3]) {
        fprintf(stderr, "[gpu] density requested=%u effective=%u virtual=%ux%u output=%ux%u tile=%ux%u\n", requested,
                e, e * w, e * h, out_w, out_h, tile_w, tile_h);
        gpu.density_reported = true;
        gpu.reported[0] = requested;
        gpu.reported[1] = e;
        gpu.reported[2] = w;
        gpu.reported[3] = h;
    }
    gpu.requested = requested;
    gpu.effective = e;

    // SDL queues its drawing. What is queued must reach GL before the state is read and changed,
    // or it would run later in the middle of foreign bindings.
    if (SDL_RenderFlush(gpu.renderer) != 0) return fallback(requested);
    // Remembered because the read-back below switches SDL to the reference texture.
    SDL_Texture* sdl_target = SDL_GetRenderTarget(gpu.renderer);
    CdiGpuGlState saved;
    read_state(&saved);
    prepare_state();
    if (!attach(gpu.framebuffer[kOutputFb], gpu.output_name) || !attach(gpu.framebuffer[kTileFb], gpu.tile_name) ||
        (reference_pixels && !attach(gpu.framebuffer[kReferenceFb], gpu.reference_name))) {
        restore_state(saved);
        return fallback(requested);
    }
    // A new epoch makes the stored identities worthless. Clearing them sends up every row with a
    // nonzero identity again. The first frame after initialisation counts as a reset too.
    if (!gpu.epoch_known || frame->epoch != gpu.epoch) {
        memset(gpu.identity, 0, sizeof gpu.identity);
        gpu.epoch = frame->epoch;
        gpu.epoch_known = true;
        gpu.resets += 1;
    }
    cdi_render_profile_begin(0);
    // The failure is permanent: this and all later frames fall back until cdi_gpu_reset.
    if (!upload(frame)) gpu.failed = 1;
    cdi_render_profile_end(0);
    if (!gpu.failed) {
        cdi_render_profile_begin(1);
        draw_tiles(w, h, reference_pixels != nullptr);
        cdi_render_profile_end(1);
        if (const GLenum error = gl.GetError(); error != GL_NO_ERROR) {
            fprintf(stderr, "[gpu] raster error0x%x; portable native fallback\n", error);
            gpu.failed = 1;
        } else if (reference_pixels) {
            // The read-back goes through SDL, which expects the bindings it left, so they are put
            // back before its render target changes.
            restore_state(saved);
            SDL_SetRenderTarget(gpu.renderer, gpu.reference);
            cdi_render_profile_readback(gpu.renderer, reference_pixels, w, h, frame->sequence);
        }
    }
    // SDL's target goes back first and the GL state last, since switching the target may itself
    // change bindings. This also runs after a failure, before the fallback is reported.
    SDL_SetRenderTarget(gpu.renderer, sdl_target);
    restore_state(saved);
    if (gpu.failed) return fallback(requested);
    gpu.frames += 1;
    // Ends the fallback, so the next refused frame prints and counts as a new one.
    gpu.fallback_active = 0;
    return gpu.output;
}

// Puts a frame that did not go through cdi_gpu_render into the same bookkeeping, so that
// cdi_gpu_state reports its size and density 1.
void cdi_gpu_native_fallback(uint32_t width, uint32_t height, uint32_t requested) {
    gpu.native_w = width;
    gpu.native_h = height;
    fallback(requested);
}

// Call it while the SDL renderer still exists, because destroying a renderer frees its textures
// too. After a device reset the GL objects are already gone with the old context, so their names
// are dropped and not deleted.
void cdi_gpu_reset(int device_was_reset) {
    // Whatever initialisation made, also when it ended unavailable.
    if (!device_was_reset && gpu.context && gl.DeleteProgram && SDL_GL_GetCurrentContext() == gpu.context) {
        if (gpu.program) gl.DeleteProgram(gpu.program);
        if (gpu.vertex_array) gl.DeleteVertexArrays(1, &gpu.vertex_array);
        if (gpu.jobs) gl.DeleteTextures(1, &gpu.jobs);
        if (gpu.indirect) gl.DeleteBuffers(1, &gpu.indirect);
        if (gpu.framebuffer[0]) gl.DeleteFramebuffers(3, gpu.framebuffer);
    }
    for (SDL_Texture* t : {gpu.tile, gpu.output, gpu.reference})
        if (t) SDL_DestroyTexture(t);
    // Clears the counters and the initialised flag as well, so cdi_gpu_init starts over. s_jobs
    // keeps its old rows, but with the identities at 0 they are filled and sent again.
    gpu = Gpu{};
    gl = GlFunctions{};
}

// Writes the state as JSON and returns its length without the terminator, or 0 without a usable
// buffer. A buffer that is too small gets a cut-off text.
int cdi_gpu_state(char* buffer, size_t size) {
    if (!buffer || size == 0) return 0;
    const bool fb = gpu.fallback_active != 0;
    // During a fallback the output texture holds an older frame, so the native size is reported in
    // its place.
    const uint32_t out_w = fb ? gpu.native_w : gpu.output_w, out_h = fb ? gpu.native_h : gpu.output_h;
    const uint64_t tile_bytes = gpu.tile ? uint64_t(gpu.tile_w) * gpu.tile_h * 4 : 0;
    // Four bytes a pixel for the textures, plus the fixed 8,960 bytes of commands and 6,890,240 of
    // jobs. Only what exists is added.
    uint64_t owned = tile_bytes;
    if (gpu.output) owned += uint64_t(gpu.output_w) * gpu.output_h * 4;
    if (gpu.indirect) owned += kIndirectBytes;
    if (gpu.jobs) owned += kJobTextureBytes;
    if (gpu.reference) owned += uint64_t(gpu.reference_w) * gpu.reference_h * 4;
    int n = snprintf(buffer, size,
                     "{\"available\":%d,\"failed\":%d,\"frames\":%llu,\"source_uploads\":%llu,"
                     "\"source_upload_bytes\":%llu,\"draw_calls\":%llu,\"resets\":%llu,\"requested_scale\":%u,"
                     "\"effective_scale\":%u,\"virtual_width\":%u,\"virtual_height\":%u,\"output_width\":%u,"
                     "\"output_height\":%u,\"tile_bytes\":%llu,\"owned_gpu_bytes\":%llu}",
                     gpu.available, gpu.failed, (unsigned long long)gpu.frames, (unsigned long long)gpu.source_uploads,
                     (unsigned long long)gpu.source_upload_bytes, (unsigned long long)gpu.draw_calls,
                     (unsigned long long)gpu.resets, gpu.requested, gpu.effective, gpu.effective * gpu.native_w,
                     gpu.effective * gpu.native_h, out_w, out_h, (unsigned long long)tile_bytes,
                     (unsigned long long)owned);
    if (n < 0) return 0;
    // snprintf returns the length the full text would have had; when it was cut, size - 1
    // characters are really there.
    size_t len = size_t(n) < size ? size_t(n) : size - 1;
    // The closing brace shows that the text was not cut. The addition overwrites that brace and
    // brings its own; it needs at most 54 characters with a 20-digit count, so 96 spare bytes are
    // enough. With less room the JSON stays valid without the two fields.
    if (len > 0 && buffer[len - 1] == '}' && len + 96 < size) {
        n = snprintf(buffer + len - 1, size - len + 1, ",\"fallback_active\":%d,\"fallbacks\":%llu}",
                     gpu.fallback_active, (unsigned long long)gpu.fallbacks);
        if (n > 0) len = len - 1 + size_t(n);
    }
    return int(len);
}
