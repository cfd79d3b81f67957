// LD_PRELOAD shim for bench/render that takes a frame apart by shader, without a switch in the game.
// Programs are told apart by text in their shaders' sources (e.g. "vAmbientLit" for the scene's
// shader, "vInk" for the UI's, "vFromMiddle" for the light pools', "uPicture" for the minimap's
// picture, "void main() {}" for the shadow pass); a list is such texts separated by '|'.
//
//   PARTS_SKIP=LIST       draws with a program whose shaders hold one of the texts are left out, to
//                         time the frame without that part (same run, same view)
//   OVERDRAW=RED;GREEN;BLUE  overdraw: every fragment shader that writes a colour is replaced by one
//                         adding 1/255 to the channel whose list names it (0 for none), with additive
//                         blending; the first colour clear of the window each frame is kept (to
//                         black), later ones (the minimap's) are not, so at each swap the window
//                         holds the fragments each pixel was shaded. The depth test stays as the game
//                         sets it (fragments hidden by what was drawn before are not counted, as the
//                         driver shades after an early depth test); OVERDRAW_DEPTH=0 turns it off,
//                         counting every fragment rasterised.
//   OVERDRAW_OUT=FILE     at exit, one line appended: tag=$FRAMESHIM_TAG frames=N red=.. green=..
//                         blue=.. total=.. (mean fragments per pixel over the frames) and
//                         layers1=.. layers2=.. layers3=.. layers4plus=.. (share of the pixels shaded
//                         that many times in total)
//   OVERDRAW_IMAGE=FILE   the last frame's counts as a binary PPM, 32 levels a fragment per channel
// The first $OVERDRAW_SKIP frames (default 60) are left out of the means.
// Build: gcc -O2 -shared -fPIC frame_parts_shim.c -o frame_parts_shim.so -ldl
// Put it first in LD_PRELOAD, so the left-out draws reach no other shim.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

typedef unsigned int GLenum;
typedef unsigned int GLuint;
typedef int GLint;
typedef int GLsizei;
typedef unsigned int GLbitfield;
typedef float GLfloat;
typedef char GLchar;

#define GL_FRAGMENT_SHADER 0x8B30
#define GL_COLOR_BUFFER_BIT 0x4000
#define GL_BLEND 0x0BE2
#define GL_DEPTH_TEST 0x0B71
#define GL_ONE 1
#define GL_FUNC_ADD 0x8006
#define GL_FRAMEBUFFER 0x8D40
#define GL_DRAW_FRAMEBUFFER 0x8CA9
#define GL_READ_FRAMEBUFFER 0x8CA8
#define GL_BACK 0x0405
#define GL_RGBA 0x1908
#define GL_UNSIGNED_BYTE 0x1401
#define GL_PACK_ALIGNMENT 0x0D05
#define GL_VIEWPORT 0x0BA2

#define MAX_OBJECTS 4096
static char* sources[MAX_OBJECTS];    // each shader's source, then each program's shaders' sources
static int fragmentShader[MAX_OBJECTS];
static char* programText[MAX_OBJECTS];
static int skipProgram[MAX_OBJECTS];
static int current;  // the program in use
static int drawFramebuffer, readFramebuffer;
static int clearedThisFrame;

static const char* skipList;
static const char* overdrawList;
static int overdrawDepth = 1;
static double sums[3];
static long layers[5];  // pixels shaded 1, 2, 3 and 4+ times, and not at all ([0])
static int frames, measured;
static unsigned char* pixels;
static size_t pixelBytes;
static int lastWidth, lastHeight;

static void* (*nextProcAddress)(const char*);

static void* real(const char* name) {
    void* p = dlsym(RTLD_NEXT, name);
    if (!p) {
        if (!nextProcAddress) *(void**)&nextProcAddress = dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress");
        if (nextProcAddress) p = nextProcAddress(name);
    }
    if (!p) {
        fprintf(stderr, "frame_parts_shim: no %s\n", name);
        abort();
    }
    return p;
}
#define REAL(type, name) static __typeof__(type) r_; if (!r_) *(void**)&r_ = real(name)

__attribute__((constructor)) static void start(void) {
    skipList = getenv("PARTS_SKIP");
    if (skipList && !*skipList) skipList = 0;
    overdrawList = getenv("OVERDRAW");
    if (overdrawList && !*overdrawList) overdrawList = 0;
    const char* depth = getenv("OVERDRAW_DEPTH");
    overdrawDepth = !depth || strcmp(depth, "0") != 0;
}

// Whether `text` holds one of the '|'-separated texts of `list` (up to `end`, or the list's end).
static int names(const char* list, const char* end, const char* text) {
    if (!list || !text) return 0;
    if (!end) end = list + strlen(list);
    while (list < end) {
        const char* bar = memchr(list, '|', (size_t)(end - list));
        const char* stop = bar ? bar : end;
        size_t n = (size_t)(stop - list);
        if (n > 0) {
            char piece[256];
            if (n >= sizeof piece) n = sizeof piece - 1;
            memcpy(piece, list, n);
            piece[n] = 0;
            if (strstr(text, piece)) return 1;
        }
        list = stop + 1;
    }
    return 0;
}

// Which channel of OVERDRAW ("RED;GREEN;BLUE") names `text`: 0, 1, 2, or -1 for none.
static int channelOf(const char* text) {
    const char* list = overdrawList;
    for (int channel = 0; channel < 3 && list; ++channel) {
        const char* semicolon = strchr(list, ';');
        if (names(list, semicolon, text)) return channel;
        list = semicolon ? semicolon + 1 : 0;
    }
    return -1;
}

static char* append(char* to, const char* text) {
    size_t a = to ? strlen(to) : 0, b = strlen(text);
    char* out = realloc(to, a + b + 2);
    memcpy(out + a, text, b);
    out[a + b] = '\n';
    out[a + b + 1] = 0;
    return out;
}

GLuint glCreateShader(GLenum type) {
    REAL(GLuint (*)(GLenum), "glCreateShader");
    GLuint id = r_(type);
    if (id < MAX_OBJECTS) fragmentShader[id] = type == GL_FRAGMENT_SHADER;
    return id;
}

void glShaderSource(GLuint shader, GLsizei count, const GLchar* const* strings, const GLint* lengths) {
    REAL(void (*)(GLuint, GLsizei, const GLchar* const*, const GLint*), "glShaderSource");
    char* text = 0;
    for (GLsizei i = 0; i < count; ++i) {
        size_t n = lengths && lengths[i] >= 0 ? (size_t)lengths[i] : strlen(strings[i]);
        char* piece = strndup(strings[i], n);
        text = append(text, piece);
        free(piece);
    }
    if (!text) text = strdup("");
    if (shader < MAX_OBJECTS) {
        free(sources[shader]);
        sources[shader] = strdup(text);
    }
    if (overdrawList && shader < MAX_OBJECTS && fragmentShader[shader] && strstr(text, "out vec4")) {
        // The same version line, then a constant count in the named channel.
        char version[64] = "#version 300 es";
        const char* line = strstr(text, "#version");
        if (line) {
            size_t n = strcspn(line, "\n");
            if (n < sizeof version) {
                memcpy(version, line, n);
                version[n] = 0;
            }
        }
        int channel = channelOf(text);
        char counted[512];
        snprintf(counted, sizeof counted,
                 "%s\nprecision highp float;\nout vec4 fragColor;\nvoid main() { fragColor = vec4(%s, %s, %s, 0.0); }\n",
                 version, channel == 0 ? "1.0 / 255.0" : "0.0", channel == 1 ? "1.0 / 255.0" : "0.0",
                 channel == 2 ? "1.0 / 255.0" : "0.0");
        const GLchar* replaced = counted;
        r_(shader, 1, &replaced, 0);
    } else {
        const GLchar* whole = text;
        r_(shader, 1, &whole, 0);
    }
    free(text);
}

void glAttachShader(GLuint program, GLuint shader) {
    REAL(void (*)(GLuint, GLuint), "glAttachShader");
    if (program < MAX_OBJECTS && shader < MAX_OBJECTS && sources[shader]) {
        programText[program] = append(programText[program], sources[shader]);
        skipProgram[program] = names(skipList, 0, programText[program]);
    }
    r_(program, shader);
}

void glUseProgram(GLuint program) {
    REAL(void (*)(GLuint), "glUseProgram");
    current = program < MAX_OBJECTS ? (int)program : 0;
    r_(program);
}

void glBindFramebuffer(GLenum target, GLuint framebuffer) {
    REAL(void (*)(GLenum, GLuint), "glBindFramebuffer");
    if (target == GL_FRAMEBUFFER || target == GL_DRAW_FRAMEBUFFER) drawFramebuffer = (int)framebuffer;
    if (target == GL_FRAMEBUFFER || target == GL_READ_FRAMEBUFFER) readFramebuffer = (int)framebuffer;
    r_(target, framebuffer);
}

void glClearColor(GLfloat r, GLfloat g, GLfloat b, GLfloat a) {
    REAL(void (*)(GLfloat, GLfloat, GLfloat, GLfloat), "glClearColor");
    if (overdrawList) r = g = b = a = 0;
    r_(r, g, b, a);
}

void glClear(GLbitfield mask) {
    REAL(void (*)(GLbitfield), "glClear");
    if (overdrawList && drawFramebuffer == 0 && (mask & GL_COLOR_BUFFER_BIT)) {
        if (clearedThisFrame) mask &= ~(GLbitfield)GL_COLOR_BUFFER_BIT;
        clearedThisFrame = 1;
    }
    if (mask) r_(mask);
}

// Before each draw: left out, or counted additively.
static int beforeDraw(void) {
    if (skipProgram[current]) return 0;
    if (overdrawList) {
        REAL(void (*)(GLenum), "glEnable");
        static void (*disable)(GLenum);
        static void (*blendFunc)(GLenum, GLenum);
        static void (*blendEquation)(GLenum);
        if (!disable) {
            *(void**)&disable = real("glDisable");
            *(void**)&blendFunc = real("glBlendFunc");
            *(void**)&blendEquation = real("glBlendEquation");
        }
        r_(GL_BLEND);
        blendFunc(GL_ONE, GL_ONE);
        blendEquation(GL_FUNC_ADD);
        if (!overdrawDepth) disable(GL_DEPTH_TEST);
    }
    return 1;
}

void glDrawArrays(GLenum m, GLint f, GLsizei c) {
    REAL(void (*)(GLenum, GLint, GLsizei), "glDrawArrays");
    if (beforeDraw()) r_(m, f, c);
}
void glDrawElements(GLenum m, GLsizei c, GLenum t, const void* i) {
    REAL(void (*)(GLenum, GLsizei, GLenum, const void*), "glDrawElements");
    if (beforeDraw()) r_(m, c, t, i);
}
void glDrawArraysInstanced(GLenum m, GLint f, GLsizei c, GLsizei n) {
    REAL(void (*)(GLenum, GLint, GLsizei, GLsizei), "glDrawArraysInstanced");
    if (beforeDraw()) r_(m, f, c, n);
}
void glDrawElementsInstanced(GLenum m, GLsizei c, GLenum t, const void* i, GLsizei n) {
    REAL(void (*)(GLenum, GLsizei, GLenum, const void*, GLsizei), "glDrawElementsInstanced");
    if (beforeDraw()) r_(m, c, t, i, n);
}

// The window's counts at the end of a frame.
static void readCounts(void) {
    REAL(void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*), "glReadPixels");
    static void (*bind)(GLenum, GLuint);
    static void (*readBuffer)(GLenum);
    static void (*pixelStore)(GLenum, GLint);
    static void (*disable)(GLenum);
    static void (*getIntegers)(GLenum, GLint*);
    if (!bind) {
        *(void**)&bind = real("glBindFramebuffer");
        *(void**)&readBuffer = real("glReadBuffer");
        *(void**)&pixelStore = real("glPixelStorei");
        *(void**)&disable = real("glDisable");
        *(void**)&getIntegers = real("glGetIntegerv");
    }
    GLint viewport[4];
    getIntegers(GL_VIEWPORT, viewport);  // the UI's, the whole window
    int w = viewport[2], h = viewport[3];
    if (w <= 0 || h <= 0) return;
    size_t bytes = (size_t)w * (size_t)h * 4;
    if (bytes > pixelBytes) {
        pixels = realloc(pixels, bytes);
        pixelBytes = bytes;
    }
    bind(GL_READ_FRAMEBUFFER, 0);
    readBuffer(GL_BACK);
    pixelStore(GL_PACK_ALIGNMENT, 1);
    r_(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    bind(GL_READ_FRAMEBUFFER, (GLuint)readFramebuffer);
    lastWidth = w;
    lastHeight = h;
    if (++frames <= (getenv("OVERDRAW_SKIP") ? atoi(getenv("OVERDRAW_SKIP")) : 60)) return;
    ++measured;
    double frameSums[3] = {0, 0, 0};
    for (size_t p = 0; p < bytes; p += 4) {
        int total = pixels[p] + pixels[p + 1] + pixels[p + 2];
        for (int c = 0; c < 3; ++c) frameSums[c] += pixels[p + c];
        ++layers[total < 4 ? total : 4];
    }
    for (int c = 0; c < 3; ++c) sums[c] += frameSums[c] / ((double)w * h);
}

void SDL_GL_SwapWindow(void* window) {
    REAL(void (*)(void*), "SDL_GL_SwapWindow");
    if (overdrawList) readCounts();
    clearedThisFrame = 0;
    r_(window);
}

void* SDL_GL_GetProcAddress(const char* name) {
    if (!nextProcAddress) *(void**)&nextProcAddress = dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress");
    void* found = nextProcAddress ? nextProcAddress(name) : 0;
    if (!found) return 0;
    static const struct {
        const char* name;
        void* function;
    } wrapped[] = {
        {"glCreateShader", (void*)glCreateShader}, {"glShaderSource", (void*)glShaderSource},
        {"glAttachShader", (void*)glAttachShader}, {"glUseProgram", (void*)glUseProgram},
        {"glBindFramebuffer", (void*)glBindFramebuffer}, {"glClearColor", (void*)glClearColor},
        {"glClear", (void*)glClear}, {"glDrawArrays", (void*)glDrawArrays},
        {"glDrawElements", (void*)glDrawElements}, {"glDrawArraysInstanced", (void*)glDrawArraysInstanced},
        {"glDrawElementsInstanced", (void*)glDrawElementsInstanced},
    };
    for (size_t i = 0; i < sizeof wrapped / sizeof wrapped[0]; ++i)
        if (!strcmp(name, wrapped[i].name)) return wrapped[i].function;
    return found;
}

__attribute__((destructor)) static void report(void) {
    const char* out = getenv("OVERDRAW_OUT");
    if (overdrawList && out && measured > 0) {
        FILE* f = fopen(out, "a");
        if (f) {
            long pixelsCounted = layers[0] + layers[1] + layers[2] + layers[3] + layers[4];
            const char* tag = getenv("FRAMESHIM_TAG");
            fprintf(f, "tag=%s frames=%d red=%.3f green=%.3f blue=%.3f total=%.3f layers0=%.3f layers1=%.3f layers2=%.3f "
                       "layers3=%.3f layers4plus=%.3f\n",
                    tag ? tag : "-", measured, sums[0] / measured, sums[1] / measured, sums[2] / measured,
                    (sums[0] + sums[1] + sums[2]) / measured, (double)layers[0] / pixelsCounted,
                    (double)layers[1] / pixelsCounted, (double)layers[2] / pixelsCounted,
                    (double)layers[3] / pixelsCounted, (double)layers[4] / pixelsCounted);
            fclose(f);
        }
    }
    const char* image = getenv("OVERDRAW_IMAGE");
    if (overdrawList && image && pixels && lastWidth > 0) {
        FILE* f = fopen(image, "wb");
        if (f) {
            fprintf(f, "P6\n%d %d\n255\n", lastWidth, lastHeight);
            for (int y = lastHeight - 1; y >= 0; --y)
                for (int x = 0; x < lastWidth; ++x) {
                    const unsigned char* p = pixels + ((size_t)y * lastWidth + x) * 4;
                    for (int c = 0; c < 3; ++c) fputc(p[c] * 32 > 255 ? 255 : p[c] * 32, f);
                }
            fclose(f);
        }
    }
}
