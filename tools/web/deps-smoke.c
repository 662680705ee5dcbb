/* Smoke test for the WebAssembly builds of SDL2, SDL2_image, SDL2_mixer, SDL2_ttf, FreeType and
 * PhysicsFS made by tools/web/build-deps.sh: decodes a real PNG, MP3, font and zip under node. */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <iconv.h>
#include <physfs.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Must match the files build-deps.sh generates. */
#define PNG_W 13
/* At 13 by 7 the gradient that check_image expects fits in a byte: the largest values are 12*16 =
   192 and 6*32 = 192. The sampled pixel (9,5) must also stay inside these bounds. */
#define PNG_H 7
#define MP3_SECONDS 0.5
#define ZIP_ENTRY "hello/greeting.txt"
/* 23 bytes including the newline; check_archive reads at most 63 bytes, so a longer text needs a
   bigger buffer there. */
#define ZIP_TEXT "Tornelle archive entry\n"

/* Raised by CHECK and turned into the exit status by main. A failed check does not stop the run by
   itself. */
static int failures = 0;

/* The condition is evaluated once, before the message arguments. Those are evaluated on success as
   well as on failure, so they must be valid in both cases; hence the ternaries that guard null
   pointers at the call sites. The do/while wrapper makes it one statement, which the unbraced
   if/else in check_archive relies on. */
#define CHECK(cond, ...)                                  \
    do {                                                  \
        if (cond) {                                       \
            printf("ok    ");                             \
        } else {                                          \
            printf("FAIL  ");                             \
            failures++;                                   \
        }                                                 \
        printf(__VA_ARGS__);                              \
        printf("\n");                                     \
    } while (0)

/* Reads a whole file (the program is linked with NODERAWFS, so these are host paths). */
static void *read_file(const char *path, size_t *size)
{
    FILE *f = fopen(path, "rb");
    void *buf = NULL;
    long n;
    if (!f) return NULL;
    /* The length comes from seeking to the end. Requiring n > 0 rejects an empty file along with
       ftell's -1, and *size is then left as the caller set it. */
    if (fseek(f, 0, SEEK_END) == 0 && (n = ftell(f)) > 0 && fseek(f, 0, SEEK_SET) == 0) {
        buf = malloc((size_t)n);
        /* A short read counts as failure. *size is still set in that case, so callers must test
           the returned pointer and not the size. A buffer that is returned belongs to the caller. */
        if (buf && fread(buf, 1, (size_t)n, f) != (size_t)n) {
            free(buf);
            buf = NULL;
        }
        *size = (size_t)n;
    }
    fclose(f);
    return buf;
}

/* Node has no Web Audio: give SDL's emscripten audio backend a stand-in AudioContext whose
 * ScriptProcessorNode the test drives by hand, so the mixer really runs and its output can be
 * inspected. SDL's backend also asks navigator about microphones and hooks "resume on first
 * click" listeners onto the document, so those get stand-ins too when missing. */
EM_JS(void, install_fake_web_audio, (void), {
    globalThis.AudioContext = function() {
        /* Deliberately not assumed by check_audio, which asks for 44100 Hz and reads the real rate
           back. */
        this.sampleRate = 48000;
        this.state = 'running';
        this.destination = {};
    };
    AudioContext.prototype.resume = function() {};
    AudioContext.prototype.close = function() {};
    AudioContext.prototype.createScriptProcessor = function(size, inputs, outputs) {
        /* pump_audio later reads bufferSize and outputs from this object. Connecting does nothing,
           so no timer or audio thread fires the callback; audio advances only when pump_audio
           calls it. */
        return { bufferSize: size, outputs: outputs, connect: function() {},
                 disconnect: function() {} };
    };
    if (typeof navigator === 'undefined') {
        globalThis.navigator = {};
    }
    if (typeof document === 'undefined') {
        globalThis.document = { getElementById: function() { return null; },
                                addEventListener: function() {},
                                removeEventListener: function() {} };
    }
});

/* Runs one audio callback of the stand-in device; returns the peak sample it produced. */
EM_JS(double, pump_audio, (void), {
    var node = Module['SDL2'].audio.scriptProcessorNode;
    var chans = [];
    for (var c = 0; c < node.outputs; ++c) chans.push(new Float32Array(node.bufferSize));
    node.onaudioprocess({ outputBuffer: { numberOfChannels: chans.length,
                                          length: node.bufferSize,
                                          getChannelData: function(c) { return chans[c]; } } });
    var peak = 0;
    chans.forEach(function(a) { a.forEach(function(v) { peak = Math.max(peak, Math.abs(v)); }); });
    return peak;
});

static void check_image(const char *png_path)
{
    size_t size = 0;
    void *data = read_file(png_path, &size);
    SDL_Surface *img, *rgba;
    CHECK(data != NULL, "read %s (%u bytes)", png_path, (unsigned)size);
    if (!data) return;
    /* IMG_Init returns a mask of the loaded formats, so the PNG bit is tested rather than
       comparing with zero as for SDL_Init. */
    CHECK((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) != 0, "IMG_Init(PNG)");
    /* The final 1 makes the loader close the SDL_RWops, even on failure. The memory behind it is
       not freed with it and stays ours until the end of the function. */
    img = IMG_Load_RW(SDL_RWFromConstMem(data, (int)size), 1);
    CHECK(img != NULL, "IMG_Load_RW: %s", img ? "decoded" : IMG_GetError());
    if (img) {
        CHECK(img->w == PNG_W && img->h == PNG_H, "PNG size %dx%d (want %dx%d)", img->w, img->h,
              PNG_W, PNG_H);
        /* The generated picture has pixel (x, y) = (x*16, y*32, 200, 255). */
        rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_RGBA32, 0);
        if (rgba) {
            /* Five rows down, then nine pixels of 4 bytes. The row step is pitch because rows may
               be padded. RGBA32 means R, G, B, A in byte order on any machine, so the expected
               bytes are 144, 160, 200, 255, all different, which exposes swapped channels. */
            const Uint8 *p = (const Uint8 *)rgba->pixels + 5 * rgba->pitch + 9 * 4;
            CHECK(p[0] == 9 * 16 && p[1] == 5 * 32 && p[2] == 200 && p[3] == 255,
                  "PNG pixel (9,5) = %u,%u,%u,%u", p[0], p[1], p[2], p[3]);
            SDL_FreeSurface(rgba);
        }
        SDL_FreeSurface(img);
    }
    IMG_Quit();
    free(data);
}

static void check_audio(const char *mp3_path)
{
    size_t size = 0;
    void *data = read_file(mp3_path, &size);
    int freq = 0, channels = 0;
    Uint16 format = 0;
    Mix_Chunk *chunk;
    Mix_Music *music;
    CHECK(data != NULL, "read %s (%u bytes)", mp3_path, (unsigned)size);
    if (!data) return;
    CHECK((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) != 0, "Mix_Init(MP3)");
    /* The device must be open before anything is loaded, since a chunk is converted to the
       device's format. */
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        CHECK(0, "Mix_OpenAudio: %s", Mix_GetError());
        free(data);
        return;
    }
    /* The device may differ from what was requested, so the length calculation below uses these
       values. */
    Mix_QuerySpec(&freq, &format, &channels);
    CHECK(freq > 0, "Mix_OpenAudio: %d Hz, %d channels, format 0x%x", freq, channels, format);

    /* Mix_LoadWAV_RW decodes the whole MP3 into a chunk in the mixer's format. */
    chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(data, (int)size), 1);
    CHECK(chunk != NULL, "Mix_LoadWAV_RW(MP3): %s", chunk ? "decoded" : Mix_GetError());
    if (chunk && format == AUDIO_S16SYS) {
        const Sint16 *s = (const Sint16 *)chunk->abuf;
        /* alen is in bytes and n counts samples over all channels. At 48000 Hz stereo, half a
           second is 96000 bytes, so n = 48000 and 48000 / 2 / 48000 = 0.5. */
        size_t n = chunk->alen / 2, i;
        int peak = 0;
        double seconds = (double)n / channels / freq;
        for (i = 0; i < n; ++i) peak = abs(s[i]) > peak ? abs(s[i]) : peak;
        /* lame adds encoder delay and padding, so allow some slack over the tone's length. */
        CHECK(seconds > MP3_SECONDS * 0.9 && seconds < MP3_SECONDS + 0.2,
              "MP3 chunk length %.3f s (tone is %.3f s)", seconds, MP3_SECONDS);
        CHECK(peak > 8000, "MP3 chunk peak %d (tone at half scale)", peak);
    } else if (chunk) {
        CHECK(0, "mixer format 0x%x is not the 16-bit one asked for", format);
    }
    if (chunk) Mix_FreeChunk(chunk);

    /* The first SDL_RWops was closed by the chunk loader, so the same memory gets a new one. Music
       is decoded while it plays, so data must outlive it. */
    music = Mix_LoadMUS_RW(SDL_RWFromConstMem(data, (int)size), 1);
    CHECK(music != NULL, "Mix_LoadMUS_RW(MP3): %s", music ? "loaded" : Mix_GetError());
    if (music) {
        double peak = 0;
        int i;
        CHECK(Mix_GetMusicType(music) == MUS_MP3, "music type is MUS_MP3 (%d)",
              (int)Mix_GetMusicType(music));
        CHECK(Mix_PlayMusic(music, 0) == 0, "Mix_PlayMusic");
        /* Several callbacks are needed because the MP3 may begin with near silence. With 1024
           frames each, 16 of them cover 16384 frames, about 0.34 s at 48000 Hz, still within the
           tone. */
        for (i = 0; i < 16; ++i) {
            double p = pump_audio();
            peak = p > peak ? p : peak;
        }
        /* Samples here are floats from -1 to 1, so a half-scale tone peaks near 0.5 and silence
           gives 0. */
        CHECK(peak > 0.2, "mixed music output peak %.3f", peak);
        Mix_HaltMusic();
        Mix_FreeMusic(music);
    }
    Mix_CloseAudio();
    Mix_Quit();
    free(data);
}

static void check_font(const char *font_path)
{
    size_t size = 0;
    void *data = read_file(font_path, &size);
    TTF_Font *font;
    CHECK(data != NULL, "read %s (%u bytes)", font_path, (unsigned)size);
    if (!data) return;
    CHECK(TTF_Init() == 0, "TTF_Init");
    /* Glyphs are read from the stream on demand, so data is freed only after the font is closed. */
    font = TTF_OpenFontRW(SDL_RWFromConstMem(data, (int)size), 1, 24);
    CHECK(font != NULL, "TTF_OpenFontRW: %s", font ? TTF_FontFaceFamilyName(font) : TTF_GetError());
    if (font) {
        SDL_Color white = {255, 255, 255, 255};
        /* Kana and kanji, as the game's text has them. */
        SDL_Surface *text = TTF_RenderUTF8_Blended(font, "\xE3\x81\x8A\xE6\x96\x99\xE7\x90\x86 Tornelle", white);
        CHECK(text != NULL && text->w > 100 && text->h >= 20, "TTF_RenderUTF8_Blended: %dx%d",
              text ? text->w : 0, text ? text->h : 0);
        if (text) SDL_FreeSurface(text);
        TTF_CloseFont(font);
    }
    TTF_Quit();
    free(data);
}

static void check_archive(const char *argv0, const char *zip_path)
{
    size_t size = 0;
    void *data = read_file(zip_path, &size);
    const PHYSFS_ArchiveInfo **types;
    PHYSFS_File *f;
    char buf[64] = {0};
    int zip_only = 1, count = 0;
    CHECK(data != NULL, "read %s (%u bytes)", zip_path, (unsigned)size);
    if (!data) return;
    /* PhysicsFS wants an existing home folder. The page's in-memory file system has
     * /home/web_user, but with NODERAWFS that path is looked up on the host. */
    setenv("HOME", "/tmp", 1);
    /* Needs HOME to be set already, as PhysicsFS looks up the user's folder during init. */
    if (!PHYSFS_init(argv0)) {
        CHECK(0, "PHYSFS_init: %s", PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
        free(data);
        return;
    }
    CHECK(1, "PHYSFS_init");
    for (types = PHYSFS_supportedArchiveTypes(); *types; ++types, ++count)
        zip_only = zip_only && strcmp((*types)->extension, "ZIP") == 0;
    /* An empty list would leave zip_only at 1, so the count is tested too. */
    CHECK(zip_only && count == 1, "PhysicsFS archivers: ZIP only (%d)", count);
    /* PhysicsFS uses the buffer in place, and the NULL callback leaves freeing to us. It must
       therefore stay valid until PHYSFS_deinit. */
    if (PHYSFS_mountMemory(data, size, NULL, "smoke.zip", "/", 0))
        CHECK(1, "PHYSFS_mountMemory");
    else
        CHECK(0, "PHYSFS_mountMemory: %s", PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode()));
    f = PHYSFS_openRead(ZIP_ENTRY);
    CHECK(f != NULL, "PHYSFS_openRead(%s)", ZIP_ENTRY);
    if (f) {
        /* Leaving out the last byte keeps the zero-filled buffer terminated for strcmp. An error
           gives -1, which the signed comparison with 23 rejects. */
        PHYSFS_sint64 n = PHYSFS_readBytes(f, buf, sizeof buf - 1);
        CHECK(n == (PHYSFS_sint64)strlen(ZIP_TEXT) && strcmp(buf, ZIP_TEXT) == 0,
              "deflated entry reads back (%d bytes)", (int)n);
        PHYSFS_close(f);
    }
    PHYSFS_deinit();
    free(data);
}

/* Only reported: the game converts its CP932 text with its own table. */
static void report_iconv(void)
{
    const char *names[] = {"CP932", "SHIFT_JIS", "SJIS"};
    size_t i;
    for (i = 0; i < sizeof names / sizeof names[0]; ++i) {
        iconv_t cd = iconv_open("UTF-8", names[i]);
        /* iconv_open reports failure as (iconv_t)-1, not NULL. These lines leave failures
           untouched. */
        printf("info  iconv %s -> UTF-8: %s\n", names[i], cd == (iconv_t)-1 ? "not available" : "available");
        if (cd != (iconv_t)-1) iconv_close(cd);
    }
}

int main(int argc, char **argv)
{
    SDL_version v;
    /* Status 2 keeps a wrong call apart from failed checks, which give 1. */
    if (argc != 5) {
        fprintf(stderr, "usage: deps-smoke PNG MP3 FONT ZIP\n");
        return 2;
    }
    CHECK(SDL_Init(0) == 0, "SDL_Init(0)");
    SDL_GetVersion(&v);
    printf("info  SDL %d.%d.%d, SDL_image %d.%d.%d, SDL_mixer %d.%d.%d, SDL_ttf %d.%d.%d\n",
           v.major, v.minor, v.patch, IMG_Linked_Version()->major, IMG_Linked_Version()->minor,
           IMG_Linked_Version()->patch, Mix_Linked_Version()->major, Mix_Linked_Version()->minor,
           Mix_Linked_Version()->patch, TTF_Linked_Version()->major, TTF_Linked_Version()->minor,
           TTF_Linked_Version()->patch);
    /* Must run before the audio subsystem starts, because SDL's backend looks for AudioContext at
       that point. */
    install_fake_web_audio();
    CHECK(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0, "SDL_InitSubSystem(AUDIO) on driver %s",
          SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : SDL_GetError());

    check_image(argv[1]);
    check_audio(argv[2]);
    check_font(argv[3]);
    check_archive(argv[0], argv[4]);
    report_iconv();

    SDL_Quit();
    printf("%s\n", failures ? "SMOKE FAILED" : "SMOKE OK");
    return failures ? 1 : 0;
}
