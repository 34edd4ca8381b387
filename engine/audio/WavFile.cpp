/*
 * Loads a WAV through SDL, converts it in place to mono float, and copies the result into a clip
 * named after the file's stem.
 */
#include "engine/audio/WavFile.h"

#include <cstring>
#include <vector>

#include <SDL.h>

namespace engine {

AudioClipPtr WavFile::Load(const std::filesystem::path& path, std::string* error) {
    auto fail = [&](std::string why) -> AudioClipPtr {
        if (error) *error = std::move(why);
        return nullptr;
    };
    SDL_AudioSpec wav{};
    Uint8* data = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV(path.string().c_str(), &wav, &data, &bytes))
        return fail(std::string("cannot read ") + path.string() + ": " + SDL_GetError());
    SDL_AudioCVT cvt{};
    // The same rate goes in and out, so only format and channels change; the mixer resamples
    // later.
    if (SDL_BuildAudioCVT(&cvt, wav.format, wav.channels, wav.freq, AUDIO_F32SYS, 1, wav.freq) <
        0) {
        SDL_FreeWAV(data);
        return fail(std::string("cannot convert ") + path.string() + ": " + SDL_GetError());
    }
    // SDL converts in place, so the buffer needs room for the largest intermediate stage, len_mult
    // times the input.
    std::vector<Uint8> buffer(static_cast<std::size_t>(bytes) *
                              static_cast<std::size_t>(cvt.len_mult));
    std::memcpy(buffer.data(), data, bytes);
    SDL_FreeWAV(data);
    cvt.buf = buffer.data();
    cvt.len = static_cast<int>(bytes);
    if (SDL_ConvertAudio(&cvt) != 0)
        return fail(std::string("cannot convert ") + path.string() + ": " + SDL_GetError());
    // The converted size is in bytes: 4000 bytes make 1000 samples.
    std::vector<float> samples(static_cast<std::size_t>(cvt.len_cvt) / sizeof(float));
    std::memcpy(samples.data(), buffer.data(), samples.size() * sizeof(float));
    return makeClip(path.stem().string(), std::move(samples), wav.freq);
}

}  // namespace engine
