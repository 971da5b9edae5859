#include "tools/bundle/SoundSynth.h"

#include "TandoAppFramework/Base/MathConstants.h"
#include "tools/bundle/SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace ZindleBundle {

using Tando::TWO_PI_D;

namespace {

// The half-sine envelopes' half turn, written to eight places when the
// sounds were made; the short value keeps their samples as they are.
const double SYNTH_ENVELOPE_HALF_TURN = 3.14159265;

// A one-pole low-pass for coloured noise.
class LowPass {
public:
    LowPass(double cutoff, int rate)
        : mAlpha(1.0 - std::exp(-TWO_PI_D * cutoff / rate)),
          mState(0.0)
    {
    }
    double operator()(double in)
    {
        mState += mAlpha * (in - mState);
        return mState;
    }

private:
    double mAlpha;
    double mState;
};

// Adds a decaying sine partial.
void AddPartial(std::vector<float>& out, int rate, double start, double freq, double amp, double decay)
{
    size_t first = static_cast<size_t>(std::max(0.0, start) * rate);
    for (size_t i = first; i < out.size(); ++i) {
        double t = static_cast<double>(i - first) / rate;
        double env = amp * std::exp(-t / decay);
        if (env < 1e-4)
            break;
        out[i] += static_cast<float>(env * std::sin(TWO_PI_D * freq * t));
    }
}

// Adds a burst of filtered noise with an exponential decay.
void AddNoiseBurst(std::vector<float>& out, int rate, SeededRandom& random, double start, double amp, double decay,
                   double cutoff, bool highPass = false)
{
    size_t first = static_cast<size_t>(std::max(0.0, start) * rate);
    LowPass filter(cutoff, rate);
    for (size_t i = first; i < out.size(); ++i) {
        double t = static_cast<double>(i - first) / rate;
        double env = amp * std::exp(-t / decay);
        if (env < 1e-4)
            break;
        double n = random.Signed();
        double low = filter(n);
        out[i] += static_cast<float>(env * (highPass ? n - low : low));
    }
}

// Adds a tone gliding from f0 to f1 with a smooth envelope.
void AddGlide(std::vector<float>& out, int rate, double start, double length, double f0, double f1, double amp,
              double vibrato = 0.0)
{
    size_t first = static_cast<size_t>(std::max(0.0, start) * rate);
    size_t count = static_cast<size_t>(length * rate);
    double phase = 0.0;
    for (size_t k = 0; k < count && first + k < out.size(); ++k) {
        double u = static_cast<double>(k) / std::max<size_t>(1, count);
        double f = f0 * std::pow(f1 / f0, u) * (1.0 + vibrato * std::sin(TWO_PI_D * 28.0 * k / rate));
        phase += TWO_PI_D * f / rate;
        double env = amp * std::sin(SYNTH_ENVELOPE_HALF_TURN * u);
        out[first + k] += static_cast<float>(env * (std::sin(phase) + 0.25 * std::sin(2 * phase)));
    }
}

// Adds a breathy vowel: a low buzz shaped by two formant-like resonances.
void AddVowel(std::vector<float>& out, int rate, SeededRandom& random, double start, double length, double f0,
              double f1, double amp)
{
    size_t first = static_cast<size_t>(start * rate);
    size_t count = static_cast<size_t>(length * rate);
    double phase = 0.0;
    LowPass breath(1800.0, rate);
    for (size_t k = 0; k < count && first + k < out.size(); ++k) {
        double u = static_cast<double>(k) / std::max<size_t>(1, count);
        double f = f0 + (f1 - f0) * u;
        phase += TWO_PI_D * f / rate;
        double voice = 0.0;
        for (int h = 1; h <= 8; ++h) {
            double hf = f * h;
            // Formants near 700 Hz and 1200 Hz: an open "ah".
            double weight = std::exp(-std::pow((hf - 700.0) / 300.0, 2)) +
                            0.6 * std::exp(-std::pow((hf - 1200.0) / 350.0, 2)) + 0.15;
            voice += weight * std::sin(phase * h) / h;
        }
        double env = amp * std::pow(std::sin(SYNTH_ENVELOPE_HALF_TURN * u), 0.7);
        out[first + k] += static_cast<float>(env * (0.7 * voice + 0.5 * breath(random.Signed())));
    }
}

void Fade(std::vector<float>& out, int rate)
{
    size_t ramp = std::min(out.size() / 2, static_cast<size_t>(rate / 200));
    for (size_t i = 0; i < ramp; ++i) {
        float g = static_cast<float>(i) / ramp;
        out[i] *= g;
        out[out.size() - 1 - i] *= g;
    }
}

} // namespace

std::vector<float> SynthesizeSound(const SoundSpec& design, int sampleRate)
{
    const int rate = sampleRate;
    double duration = std::max(0.02, design.mDuration);
    std::vector<float> out(static_cast<size_t>(duration * rate), 0.0f);
    SeededRandom random(design.mSeed);
    double p = design.mPitch;

    switch (design.mStyle) {
    case SoundStyle::TONE:
        AddPartial(out, rate, 0, p, 0.6, duration * 0.25);
        AddPartial(out, rate, 0, p * 2.0, 0.25, duration * 0.12);
        AddPartial(out, rate, 0, p * 3.01, 0.12, duration * 0.06);
        AddNoiseBurst(out, rate, random, 0, 0.15, 0.004, 6000.0);
        break;
    case SoundStyle::CHIME:
        AddPartial(out, rate, 0, p, 0.5, duration * 0.3);
        AddPartial(out, rate, 0, p * 2.76, 0.2, duration * 0.15);
        AddPartial(out, rate, duration * 0.12, p * 1.5, 0.45, duration * 0.3);
        AddPartial(out, rate, duration * 0.12, p * 3.0, 0.15, duration * 0.12);
        break;
    case SoundStyle::CLICK:
        AddNoiseBurst(out, rate, random, 0, 0.8, 0.003, 5000.0, true);
        AddPartial(out, rate, 0, p > 0 ? p : 2000.0, 0.3, 0.006);
        break;
    case SoundStyle::KNOCK:
        AddPartial(out, rate, 0, p, 0.8, 0.03);
        AddPartial(out, rate, 0, p * 2.3, 0.3, 0.015);
        AddNoiseBurst(out, rate, random, 0, 0.3, 0.008, 2500.0);
        break;
    case SoundStyle::CANNON:
        AddGlide(out, rate, 0, duration * 0.6, 110.0, 40.0, 0.9);
        AddNoiseBurst(out, rate, random, 0, 0.9, duration * 0.2, 900.0);
        AddNoiseBurst(out, rate, random, 0, 0.4, 0.02, 6000.0, true);
        break;
    case SoundStyle::COCK:
        AddNoiseBurst(out, rate, random, 0, 0.7, 0.006, 4000.0, true);
        AddPartial(out, rate, 0, 900.0, 0.3, 0.01);
        AddNoiseBurst(out, rate, random, duration * 0.45, 0.8, 0.008, 3000.0, true);
        AddPartial(out, rate, duration * 0.45, 600.0, 0.35, 0.015);
        break;
    case SoundStyle::APPLAUSE: {
        int claps = static_cast<int>(duration * 90);
        for (int i = 0; i < claps; ++i) {
            double at = random.Unit() * duration * 0.92;
            AddNoiseBurst(out, rate, random, at, random.Range(0.2, 0.5), random.Range(0.006, 0.015),
                          random.Range(1500.0, 4500.0), true);
        }
        // The crowd fades out towards the end.
        for (size_t i = 0; i < out.size(); ++i) {
            double u = static_cast<double>(i) / out.size();
            out[i] *= static_cast<float>(u < 0.1 ? u / 0.1 : u > 0.7 ? (1.0 - u) / 0.3 : 1.0);
        }
        break;
    }
    case SoundStyle::GONG:
        for (double ratio : {1.0, 1.48, 1.93, 2.52, 3.17, 4.02}) {
            AddPartial(out, rate, 0, p * ratio, 0.35 / ratio, duration * 0.45 / std::sqrt(ratio));
        }
        AddNoiseBurst(out, rate, random, 0, 0.2, 0.05, 1200.0);
        break;
    case SoundStyle::DRUM_ROLL: {
        double step = 0.035;
        for (double at = 0; at < duration - 0.1; at += step) {
            double swell = 0.25 + 0.6 * at / duration;
            AddNoiseBurst(out, rate, random, at + random.Range(0, 0.004), swell, 0.03, 3500.0);
            AddPartial(out, rate, at, 190.0, swell * 0.3, 0.03);
        }
        AddNoiseBurst(out, rate, random, duration - 0.1, 1.0, 0.06, 4000.0);
        break;
    }
    case SoundStyle::CYMBAL:
        AddNoiseBurst(out, rate, random, 0, 0.9, duration * 0.35, 9000.0, true);
        for (double f : {3120.0, 4570.0, 5830.0, 7210.0})
            AddPartial(out, rate, 0, f, 0.06, duration * 0.25);
        break;
    case SoundStyle::POP:
        AddGlide(out, rate, 0, std::min(duration, 0.08), p * 1.5, p * 0.6, 0.6);
        AddNoiseBurst(out, rate, random, 0, 0.6, 0.02, 3000.0);
        break;
    case SoundStyle::FIREWORKS: {
        double at = 0.0;
        while (at < duration - 0.5) {
            double rise = random.Range(0.25, 0.45);
            AddGlide(out, rate, at, rise, random.Range(600, 900), random.Range(1800, 2600), 0.12);
            AddNoiseBurst(out, rate, random, at + rise, 0.9, 0.12, 1400.0);
            for (int k = 0; k < 25; ++k)
                AddNoiseBurst(out, rate, random, at + rise + random.Range(0.05, 0.5), 0.25, 0.004, 6000.0, true);
            at += random.Range(0.35, 0.7);
        }
        break;
    }
    case SoundStyle::EXPLOSION:
        AddNoiseBurst(out, rate, random, 0, 1.0, duration * 0.3, 700.0);
        AddNoiseBurst(out, rate, random, 0.01, 0.5, duration * 0.15, 3000.0);
        AddGlide(out, rate, 0, duration * 0.5, 80.0, 30.0, 0.6);
        break;
    case SoundStyle::SIGH: AddVowel(out, rate, random, 0, duration, p, p * 0.6, 0.6); break;
    case SoundStyle::CHOIR:
        for (double ratio : {1.0, 1.25, 1.5, 2.0})
            AddVowel(out, rate, random, 0, duration, p * ratio, p * ratio * 1.01, 0.25);
        break;
    case SoundStyle::WHISTLE: {
        double phase = 0.0;
        for (size_t i = 0; i < out.size(); ++i) {
            double t = static_cast<double>(i) / rate;
            double f = p * (1.0 + 0.06 * std::sin(TWO_PI_D * 30.0 * t));
            phase += TWO_PI_D * f / rate;
            out[i] += static_cast<float>(0.5 * std::sin(phase));
        }
        AddNoiseBurst(out, rate, random, 0, 0.15, duration * 0.3, 4000.0, true);
        for (size_t i = 0; i < out.size(); ++i) {
            double u = static_cast<double>(i) / out.size();
            out[i] *= static_cast<float>(std::min(1.0, std::min(u / 0.05, (1.0 - u) / 0.1)));
        }
        break;
    }
    case SoundStyle::WHOOSH: {
        LowPass low(400.0, rate);
        for (size_t i = 0; i < out.size(); ++i) {
            double u = static_cast<double>(i) / out.size();
            double n = random.Signed();
            double band = n - low(n);
            out[i] += static_cast<float>(0.6 * std::sin(SYNTH_ENVELOPE_HALF_TURN * u) * band * (0.3 + u));
        }
        break;
    }
    case SoundStyle::SWEEP_UP: AddGlide(out, rate, 0, duration, p, p * 4.0, 0.5); break;
    case SoundStyle::SWEEP_DOWN: AddGlide(out, rate, 0, duration, p * 4.0, p, 0.5); break;
    case SoundStyle::ZAP: {
        for (double at = 0; at < duration; at += random.Range(0.005, 0.03))
            AddNoiseBurst(out, rate, random, at, random.Range(0.2, 0.7), 0.006, 8000.0, true);
        AddGlide(out, rate, 0, duration, p, p * 0.5, 0.2, 0.2);
        break;
    }
    case SoundStyle::BUBBLES: {
        for (double at = 0; at < duration - 0.05; at += random.Range(0.03, 0.09)) {
            double f = random.Range(p, p * 2.0);
            AddGlide(out, rate, at, 0.05, f, f * 1.8, 0.35);
        }
        break;
    }
    case SoundStyle::COIN: {
        double gap = 0.06;
        for (double at = 0; at < duration - 0.05; at += gap) {
            AddPartial(out, rate, at, p, 0.3, 0.02);
            AddPartial(out, rate, at, p * 2.7, 0.15, 0.01);
            gap = std::max(0.015, gap * 0.93);
        }
        break;
    }
    case SoundStyle::BUZZ: {
        double phase = 0.0;
        for (size_t i = 0; i < out.size(); ++i) {
            phase += p / rate;
            double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
            double u = static_cast<double>(i) / out.size();
            out[i] += static_cast<float>(0.4 * saw * std::min(1.0, (1.0 - u) / 0.2));
        }
        break;
    }
    case SoundStyle::FANFARE: {
        const double steps[] = {1.0, 1.2599, 1.4983, 2.0};
        double note = duration / 5.0;
        for (int i = 0; i < 4; ++i) {
            double length = i == 3 ? note * 2.0 : note;
            AddPartial(out, rate, i * note, p * steps[i], 0.4, length * 0.8);
            AddPartial(out, rate, i * note, p * steps[i] * 2.0, 0.15, length * 0.4);
        }
        break;
    }
    case SoundStyle::SAD: {
        const double steps[] = {1.0, 0.9439, 0.8909, 0.7937};
        double note = duration / 4.5;
        for (int i = 0; i < 4; ++i)
            AddGlide(out, rate, i * note, i == 3 ? note * 1.5 : note, p * steps[i],
                     p * steps[i] * (i == 3 ? 0.97 : 1.0), 0.45);
        break;
    }
    case SoundStyle::STAMP:
        AddPartial(out, rate, 0, 80.0, 0.9, 0.06);
        AddNoiseBurst(out, rate, random, 0, 0.8, 0.02, 2500.0);
        break;
    }
    Fade(out, rate);
    return out;
}

} // namespace ZindleBundle
