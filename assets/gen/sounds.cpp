/*
 * Builds night ambience, bird calls and thunder from arithmetic and seeded noise, and returns each
 * as complete WAV bytes. A generator mixes its signal as doubles and scales it to a chosen peak;
 * the samples are then dithered, rounded to bytes and given a header. The seeds are fixed, so the
 * order of random draws shapes the result: adding or moving one changes the sound.
 */
#include "assets/gen/sounds.h"

#include <cmath>

#include "assets/gen/rng.h"

namespace {

const double PI = 3.14159265358979323846;

std::vector<uint8_t> Quantize(const std::vector<double>& s, uint32_t seed) {
    // Triangular dither keeps quiet tails from buzzing at 8 bits.
    CGenRandom rng(seed);
    std::vector<uint8_t> out(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // Silence sits at 128 in unsigned 8-bit PCM. A peak of 0.9 reaches about 242, so the clamp
        // below only matters for louder input.
        double v = s[i] * 127.0 + 128.0 + (rng.Unit() - rng.Unit()) * 0.5;
        long q = std::lround(v);
        out[i] = static_cast<uint8_t>(q < 0 ? 0 : (q > 255 ? 255 : q));
    }
    return out;
}

void Normalize(std::vector<double>& s, double peak) {
    // The tiny floor avoids dividing by zero on a silent buffer, which stays silent.
    double m = 1e-9;
    for (double v : s) m = std::max(m, std::fabs(v));
    for (double& v : s) v *= peak / m;
}

// One-pole low-pass, state carried in `y`.
struct SLowPass {
    // `y` carries over between calls, so each signal needs its own filter, fed in sample order.
    double a, y = 0;
    // A 380 Hz cutoff at 11025 Hz gives an `a` of about 0.195, the share of the gap to the input
    // closed per sample.
    SLowPass(double cutoff, double rate) : a(1 - std::exp(-2 * PI * cutoff / rate)) {}
    double operator()(double x) { return y += a * (x - y); }
};

// Night ambience: a soft wind and two crickets. Everything either repeats a
// whole number of times over the loop or is cross-faded across the seam, so
// the last sample runs on into the first without a click.
std::vector<double> NightLoop(uint32_t rate, double seconds) {
    const size_t n = static_cast<size_t>(rate * seconds);
    const size_t fade = rate / 2;
    CGenRandom rng(201);
    // The extra half second carries the wind on past the loop's end, for the cross-fade below.
    std::vector<double> wind(n + fade);
    SLowPass lp1(380, rate), lp2(380, rate), slow(0.35, rate);
    for (size_t i = 0; i < wind.size(); ++i) {
        double white = rng.Unit() * 2 - 1;
        double gust = slow(rng.Unit() * 2 - 1) * 40 + 0.5;
        wind[i] = lp2(lp1(white)) * (0.55 + 0.45 * std::sin(2 * PI * i / (rate * seconds / 2.0)) * 0.5) * gust;
    }
    std::vector<double> s(n);
    for (size_t i = 0; i < n; ++i) {
        double w = wind[i];
        if (i < fade) {
            double t = double(i) / fade;
            // At i = 0 this is wind[n], which directly follows the loop's last sample, wind[n -
            // 1]; the head's own wind then takes over.
            w = wind[i] * t + wind[n + i] * (1 - t);
        }
        s[i] = w * 2.2;
    }
    // Crickets: trains of short chirps; each train period divides the loop.
    struct SCricket {
        double carrier, chirpRate, pulses, trainPeriod, offset, level;
    };
    // In an 8 s loop the first cricket's trains come every 0.8 s and last 4 / 28, about 0.14 s.
    // The carriers also fit whole cycles into 8 s.
    const SCricket crickets[] = {{3900, 28, 4, seconds / 10, 0.05, 0.22}, {3400, 22, 3, seconds / 7, 0.31, 0.13}};
    for (const SCricket& c : crickets) {
        for (size_t i = 0; i < n; ++i) {
            double t = double(i) / rate;
            double inTrain = std::fmod(t + c.offset * c.trainPeriod, c.trainPeriod);
            double pulsePos = inTrain * c.chirpRate;
            if (pulsePos >= c.pulses) continue;
            double ph = pulsePos - std::floor(pulsePos);
            double env = std::sin(PI * std::min(1.0, ph / 0.6));
            if (ph >= 0.6) env = 0;
            s[i] += c.level * env * env * std::sin(2 * PI * c.carrier * t);
        }
    }
    Normalize(s, 0.6);
    return s;
}

// A bird call: a few fast frequency sweeps with a little warble.
struct SSweep {
    double start, length, f0, f1, warble, level;
};

std::vector<double> BirdCall(uint32_t rate, double seconds, const std::vector<SSweep>& sweeps) {
    std::vector<double> s(static_cast<size_t>(rate * seconds), 0.0);
    for (const SSweep& w : sweeps) {
        double phase = 0;
        size_t a = static_cast<size_t>(w.start * rate), len = static_cast<size_t>(w.length * rate);
        for (size_t k = 0; k < len && a + k < s.size(); ++k) {
            double t = double(k) / len;
            double f = w.f0 + (w.f1 - w.f0) * t + w.warble * std::sin(2 * PI * 38 * k / rate) * 180;
            // Adding up phase per sample keeps the wave continuous while the pitch glides and
            // warbles.
            phase += 2 * PI * f / rate;
            double env = std::sin(PI * t);
            // The overtone only where it stays below half the sample rate (no fold-back).
            double overtone = 2 * f < 0.45 * rate ? 0.15 * std::sin(2 * phase) : 0.0;
            s[a + k] += w.level * env * env * (std::sin(phase) + overtone);
        }
    }
    Normalize(s, 0.9);
    return s;
}

// Distant thunder: low-passed noise under a few decaying rumbles.
std::vector<double> Thunder(uint32_t rate, double seconds, uint32_t seed, const std::vector<double>& claps) {
    const size_t n = static_cast<size_t>(rate * seconds);
    CGenRandom rng(seed);
    std::vector<double> s(n);
    // Three filters in series cut the highs more steeply than one; `env` instead smooths noise
    // into a slow flutter.
    SLowPass a(320, rate), b(220, rate), c(150, rate), env(3, rate);
    for (size_t i = 0; i < n; ++i) {
        double t = double(i) / rate;
        double e = 0;
        for (size_t k = 0; k < claps.size(); ++k) {
            double dt = t - claps[k];
            if (dt < 0) continue;
            double attack = 1 - std::exp(-dt * 9.0);
            // Later claps are quieter and die away faster, at 1.1, 1.4, then 1.7 per second.
            e += attack * std::exp(-dt * (1.1 + 0.3 * k)) * (k == 0 ? 1.0 : 0.7);
        }
        double flutter = 0.6 + 0.4 * env(rng.Unit());
        double x = c(b(a(rng.Unit() * 2 - 1)));
        double tail = std::min(1.0, (seconds - t) / 0.4);  // reach silence before the end
        s[i] = x * e * flutter * tail;
    }
    Normalize(s, 0.85);
    return s;
}

}  // namespace

Bytes EncodeWav8Mono(const std::vector<uint8_t>& samples, uint32_t rate) {
    CByteWriter w;
    const uint32_t dataSize = static_cast<uint32_t>(samples.size());
    w.Tag("RIFF");
    // Counts the bytes after this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
    // then the samples.
    w.U32(36 + dataSize);
    w.Tag("WAVE");
    w.Tag("fmt ");
    w.U32(16);
    w.U16(1);  // PCM
    w.U16(1);  // mono
    w.U32(rate);
    w.U32(rate);  // bytes per second
    w.U16(1);     // block align
    w.U16(8);
    w.Tag("data");
    w.U32(dataSize);
    w.Raw(samples.data(), samples.size());
    return w.data;
}

// The generator's rate must match the header's, or pitch and length shift.
Bytes NightLoopSound() { return EncodeWav8Mono(Quantize(NightLoop(11025, 8.0), 301), 11025); }

Bytes Bird1Sound() {
    return EncodeWav8Mono(Quantize(BirdCall(8000, 1.15,
                                            {{0.02, 0.12, 2400, 3300, 0.3, 1.0},
                                             {0.2, 0.12, 2500, 3400, 0.3, 0.9},
                                             {0.4, 0.09, 3500, 2300, 0.0, 0.8},
                                             {0.52, 0.09, 3500, 2300, 0.0, 0.7},
                                             {0.7, 0.35, 2000, 3100, 1.0, 0.9}}),
                                   302),
                          8000);
}

Bytes Bird3Sound() {
    std::vector<SSweep> trill;
    // Notes of 0.05 s start 0.07 s apart and step down in pitch; the last ends at 1.01 s, before
    // the closing sweep at 1.1 s.
    for (int i = 0; i < 14; ++i)
        trill.push_back({0.05 + i * 0.07, 0.05, 3000 - i * 40.0, 2100 - i * 30.0, 0.0, 0.7 + 0.02 * i});
    trill.push_back({1.1, 0.3, 1700, 2600, 0.6, 1.0});
    return EncodeWav8Mono(Quantize(BirdCall(8000, 1.45, trill), 303), 8000);
}

Bytes Thunder1Sound() { return EncodeWav8Mono(Quantize(Thunder(8000, 4.8, 304, {0.05, 0.7, 1.6}), 305), 8000); }

Bytes Thunder2Sound() { return EncodeWav8Mono(Quantize(Thunder(8000, 4.0, 306, {0.1, 0.35, 1.2, 2.1}), 307), 8000); }
