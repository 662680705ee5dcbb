# Audio helpers: oscillators and envelopes on numpy arrays, peak normalising,
# and deterministic MP3 encoding through lame (44.1 kHz mono, no ID3 tags).
import os
import subprocess
import tempfile
import wave

import numpy as np

SR = 44100


def t_axis(dur):
    return np.arange(int(round(dur * SR))) / SR


def sine_sweep(f0, f1, dur, curve=1.0):
    """A sine whose pitch glides from f0 to f1 (curve > 1 lingers near f0)."""
    t = t_axis(dur)
    f = f0 + (f1 - f0) * (t / dur) ** curve
    return np.sin(2 * np.pi * np.cumsum(f) / SR)


def partials(freq, dur, ratios, gains, decays):
    """Sum of sine partials, each with its own exponential decay time."""
    t = t_axis(dur)
    out = np.zeros_like(t)
    for r, g, d in zip(ratios, gains, decays):
        if freq * r < SR / 2 - 1000:             # keep clear of aliasing
            out += g * np.sin(2 * np.pi * freq * r * t) * np.exp(-t / d)
    return out


def triangle(freq, dur, harmonics=9):
    """Band-limited triangle wave built from odd harmonics."""
    t = t_axis(dur)
    out = np.zeros_like(t)
    for k in range(1, 2 * harmonics, 2):
        if freq * k > 16000:
            break
        out += ((-1) ** ((k - 1) // 2)) * np.sin(2 * np.pi * freq * k * t) / (k * k)
    return out * (8 / np.pi ** 2)


def env(n, attack, release, decay=None):
    """Attack/decay/release amplitude envelope for n samples (times in s)."""
    t = np.arange(n) / SR
    e = np.ones(n)
    a = max(1, int(attack * SR))
    e[:a] = np.linspace(0, 1, a, endpoint=False)
    if decay:
        e *= np.exp(-t / decay)
    r = min(n, max(1, int(release * SR)))
    e[n - r:] *= np.linspace(1, 0, r)
    return e


def noise(n, seed):
    return np.random.default_rng(seed).uniform(-1, 1, n)


def one_pole(x, cutoff, high=False):
    """Simple one-pole low-pass (or its complementary high-pass) filter."""
    a = np.exp(-2 * np.pi * cutoff / SR)
    y = np.empty_like(x)
    acc = 0.0
    for i, v in enumerate(x):
        acc = (1 - a) * v + a * acc
        y[i] = acc
    return x - y if high else y


def mix(x, y, start):
    """Add y into x from sample index start, cutting what overruns x."""
    end = min(len(x), start + len(y))
    if end > start:
        x[start:end] += y[:end - start]
    return x


def normalise(x, peak_db):
    x = x - np.mean(x)
    return x * (10 ** (peak_db / 20) / np.max(np.abs(x)))


def write_mp3(x, path, bitrate=128):
    """Encode a float signal in -1..1 to MP3 with lame, deterministically."""
    pcm = np.clip(np.round(x * 32767), -32768, 32767).astype("<i2")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "in.wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(SR)
            w.writeframes(pcm.tobytes())
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "--cbr",
                        "-b", str(bitrate), "-q", "2", "--resample", "44.1",
                        wav, path], check=True)
