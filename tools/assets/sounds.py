# Sound effects synthesised with numpy: correct pop, wrong thud, dish chime,
# cooked bell, beep and the cursor tick. Each is normalised near full scale.
import os

import numpy as np

from audio import SR, env, mix, noise, normalise, one_pole, partials, sine_sweep, t_axis, write_mp3

PEAK_DB = -1.2


def basi():
    """Bright 'correct' pop: an upward-gliding blip, then a higher sparkle."""
    a = sine_sweep(700, 1500, 0.07, curve=0.5) * env(int(0.07 * SR), 0.002, 0.01, decay=0.05)
    b = partials(2093, 0.16, (1, 2, 3), (1, 0.35, 0.12), (0.05, 0.03, 0.02))
    b *= env(len(b), 0.002, 0.02)
    click = one_pole(noise(300, 1), 4000) * np.linspace(1, 0, 300) * 0.6
    x = np.zeros(int(0.22 * SR))
    mix(x, a, 0)
    mix(x, click, 0)
    return mix(x, 0.8 * b, int(0.045 * SR))


def goro():
    """Low 'wrong' thud: two rolling bumps of a falling low tone with rumble."""
    x = np.zeros(int(0.45 * SR))
    for start, f0, g in ((0.0, 150, 1.0), (0.12, 120, 0.8)):
        n = int(0.3 * SR)
        s = sine_sweep(f0, 50, 0.3, curve=0.4) + 0.3 * sine_sweep(f0 * 2, 100, 0.3, curve=0.4)
        s *= env(n, 0.004, 0.05, decay=0.1) * g
        mix(x, s, int(start * SR))
    rumble = noise(len(x), 2)
    for _ in range(3):                          # steep low-pass: keep only the rumble
        rumble = one_pole(rumble, 200)
    rumble *= env(len(x), 0.002, 0.1, decay=0.12) * 12
    return x + rumble


def bell(freq, dur, tone=1.0):
    """A small bell: inharmonic partials with faster decay for the upper ones."""
    return partials(freq, dur, (1, 2.76, 5.40, 8.93), (1, 0.45 * tone, 0.25 * tone, 0.1 * tone),
                    (dur / 3, dur / 6, dur / 10, dur / 16)) * env(int(round(dur * SR)), 0.002, 0.05)


def syaran():
    """Shimmering chime: a quick rising arpeggio of bells over a soft glitter."""
    x = np.zeros(int(1.6 * SR))
    notes = (1046.5, 1318.5, 1568.0, 2093.0, 2637.0, 3136.0)
    for i, f in enumerate(notes):
        b = bell(f, 1.2, tone=0.6) * (0.55 + 0.08 * i)
        mix(x, b, int(i * 0.055 * SR))
    glitter = one_pole(noise(len(x), 3), 6000, high=True)
    shimmer = 0.5 + 0.5 * np.sin(2 * np.pi * 14 * t_axis(1.6))
    x += 0.12 * glitter * shimmer * env(len(x), 0.08, 0.3, decay=0.45)
    return x


def tin():
    """A bright bell 'ting' for a finished dish."""
    body = bell(1760, 1.1)
    overtone = 0.3 * bell(3520, 0.5, tone=0.4)
    body[:len(overtone)] += overtone
    return body


def pi():
    """A short soft beep."""
    t = t_axis(0.09)
    x = np.sin(2 * np.pi * 1000 * t) + 0.25 * np.sin(2 * np.pi * 3000 * t)
    return x * env(len(t), 0.004, 0.015)


def bi():
    """A very short tick (30 ms) for the running cursor."""
    t = t_axis(0.03)
    x = np.sin(2 * np.pi * 2200 * t) * np.exp(-t / 0.007)
    x += 0.4 * one_pole(noise(len(t), 4), 5000, high=True) * np.exp(-t / 0.003)
    return x * env(len(t), 0.0005, 0.004)


EFFECTS = {"basi": basi, "goro": goro, "syaran": syaran, "tin": tin, "pi": pi, "bi": bi}


def write_all(directory):
    for name, fn in EFFECTS.items():
        write_mp3(normalise(fn(), PEAK_DB), os.path.join(directory, name + ".mp3"))
