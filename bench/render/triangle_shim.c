// LD_PRELOAD shim counting the triangles a program draws per frame (GL_TRIANGLES draws, instances
// included), for bench/render beside the reference's frame shim: put it after that shim in
// LD_PRELOAD so both see every draw. At exit it appends one line to $TRIANGLESHIM_OUT:
//   tag=.. frames=N triangles_p50=.. triangles_max=..
// leaving out the first $TRIANGLESHIM_SKIP frames (default 60) and the last, as the frame shim does.
// Build: gcc -O2 -shared -fPIC triangle_shim.c -o triangle_shim.so -ldl
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#define MAX_FRAMES 200000
#define GL_TRIANGLES_MODE 0x0004
static long triangles[MAX_FRAMES];
static int frames = 0;
static long current = 0;

typedef unsigned int GLenum;
typedef int GLint;
typedef int GLsizei;

static void* (*realProcAddress)(const char*);

static void* real(const char* name) {
    void* p = dlsym(RTLD_NEXT, name);
    if (!p && !realProcAddress) realProcAddress = (void* (*)(const char*))dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress");
    if (!p && realProcAddress) p = realProcAddress(name);
    if (!p) {
        fprintf(stderr, "triangle_shim: no %s\n", name);
        abort();
    }
    return p;
}

static void count(GLenum mode, GLsizei vertices, GLsizei instances) {
    if (mode == GL_TRIANGLES_MODE) current += (long)(vertices / 3) * instances;
}

void glDrawArrays(GLenum m, GLint f, GLsizei c) {
    static void (*r)(GLenum, GLint, GLsizei);
    if (!r) *(void**)&r = real("glDrawArrays");
    count(m, c, 1);
    r(m, f, c);
}
void glDrawElements(GLenum m, GLsizei c, GLenum t, const void* i) {
    static void (*r)(GLenum, GLsizei, GLenum, const void*);
    if (!r) *(void**)&r = real("glDrawElements");
    count(m, c, 1);
    r(m, c, t, i);
}
void glDrawArraysInstanced(GLenum m, GLint f, GLsizei c, GLsizei n) {
    static void (*r)(GLenum, GLint, GLsizei, GLsizei);
    if (!r) *(void**)&r = real("glDrawArraysInstanced");
    count(m, c, n);
    r(m, f, c, n);
}
void glDrawElementsInstanced(GLenum m, GLsizei c, GLenum t, const void* i, GLsizei n) {
    static void (*r)(GLenum, GLsizei, GLenum, const void*, GLsizei);
    if (!r) *(void**)&r = real("glDrawElementsInstanced");
    count(m, c, n);
    r(m, c, t, i, n);
}

// A program that asks SDL for its GL functions gets the counting ones.
void* SDL_GL_GetProcAddress(const char* name) {
    if (!realProcAddress) realProcAddress = (void* (*)(const char*))dlsym(RTLD_NEXT, "SDL_GL_GetProcAddress");
    void* found = realProcAddress ? realProcAddress(name) : 0;
    if (!found) return 0;
    if (!strcmp(name, "glDrawArrays")) return (void*)glDrawArrays;
    if (!strcmp(name, "glDrawElements")) return (void*)glDrawElements;
    if (!strcmp(name, "glDrawArraysInstanced")) return (void*)glDrawArraysInstanced;
    if (!strcmp(name, "glDrawElementsInstanced")) return (void*)glDrawElementsInstanced;
    return found;
}

void SDL_GL_SwapWindow(void* window) {
    static void (*r)(void*);
    if (!r) *(void**)&r = dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
    if (frames < MAX_FRAMES) triangles[frames++] = current;
    current = 0;
    r(window);
}

static int compare(const void* a, const void* b) {
    long x = *(const long*)a, y = *(const long*)b;
    return x < y ? -1 : x > y;
}

__attribute__((destructor)) static void report(void) {
    const char* out = getenv("TRIANGLESHIM_OUT");
    const char* skipText = getenv("TRIANGLESHIM_SKIP");
    int skip = skipText ? atoi(skipText) : 60;
    if (!out || frames <= skip + 1) return;
    int n = frames - skip - 1;
    long* kept = triangles + skip;
    qsort(kept, (size_t)n, sizeof(long), compare);
    FILE* f = fopen(out, "a");
    if (!f) return;
    const char* tag = getenv("FRAMESHIM_TAG");
    fprintf(f, "tag=%s frames=%d triangles_p50=%ld triangles_max=%ld\n", tag ? tag : "-", n, kept[n / 2], kept[n - 1]);
    fclose(f);
}
