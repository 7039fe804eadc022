#!/usr/bin/env python3
"""Writes every sound of the game into content/sounds, from the recipes below.

    python3 tools/sounds/gen_sounds.py        (needs espeak-ng and sox: apt-get install espeak-ng sox
                                              libsox-fmt-all; only for regenerating, never for building)

Spoken lines come from espeak-ng; everything else is synthesised here, sample by sample, and
sox encodes it all as mono Ogg Vorbis. Loops are written so their end runs into their start.
The list of files with their SHA-256 goes to content/sounds/SHA256SUMS, which the tests check
against the committed files. The game names a clip by its file name without the extension.
"""
import array
import hashlib
import math
import os
import random
import shutil
import subprocess
import sys
import tempfile
import wave

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "content", "sounds")
RATE = 22050

# Voice lines by number (what VoiceDialogs plays); a number without text is an effect below.
VOICE_TEXT = {
    0: "Let's go!",
    1: "Careful now.",
    2: "Park right here.",
    3: "Great driving! Off-road complete!",
    5: "Nice!",
    6: "Good job!",
    7: "Almost there!",
    8: "Well done! Level complete!",
    11: "Watch out!",
}


# ---- tiny synthesis kit (lists of floats in -1..1) ----
def silence(sec):
    return [0.0] * int(sec * RATE)


def env_adsr(n, a=0.005, d=0.05, s=0.7, r=0.1):
    out = []
    na, nd, nr = int(a * RATE), int(d * RATE), int(r * RATE)
    for i in range(n):
        if i < na:
            g = i / max(1, na)
        elif i < na + nd:
            g = 1 - (1 - s) * (i - na) / max(1, nd)
        else:
            g = s
        if i > n - nr:
            g *= max(0.0, (n - i) / max(1, nr))
        out.append(g)
    return out


def tone(freq, sec, shape="sine", vol=1.0, env=None, vibrato=0.0):
    n = int(sec * RATE)
    e = env or env_adsr(n)
    out, ph = [], 0.0
    for i in range(n):
        f = freq * (1 + vibrato * math.sin(2 * math.pi * 5.5 * i / RATE))
        ph += f / RATE
        p = ph % 1.0
        if shape == "sine":
            v = math.sin(2 * math.pi * p)
        elif shape == "square":
            v = 1.0 if p < 0.5 else -1.0
        elif shape == "saw":
            v = 2 * p - 1
        else:  # triangle
            v = 4 * abs(p - 0.5) - 1
        out.append(v * e[i] * vol)
    return out


def noise(sec, seed, vol=1.0):
    rnd = random.Random(seed)
    return [rnd.uniform(-1, 1) * vol for _ in range(int(sec * RATE))]


def lowpass(x, cutoff):
    a = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    y, out = 0.0, []
    for v in x:
        y += a * (v - y)
        out.append(y)
    return out


def highpass(x, cutoff):
    low = lowpass(x, cutoff)
    return [a - b for a, b in zip(x, low)]


def bandpass(x, lo, hi):
    return lowpass(highpass(x, lo), hi)


def mix(*tracks):
    n = max(len(t) for t in tracks)
    out = [0.0] * n
    for t in tracks:
        for i, v in enumerate(t):
            out[i] += v
    return out


def at(track, sec, total):
    """`track` placed `sec` seconds into a silent track of `total` seconds."""
    out = [0.0] * int(total * RATE)
    start = int(sec * RATE)
    for i, v in enumerate(track):
        if 0 <= start + i < len(out):
            out[start + i] += v
    return out


def decay(x, tau):
    return [v * math.exp(-i / (tau * RATE)) for i, v in enumerate(x)]


def normalise(x, peak=0.89):
    m = max(1e-9, max(abs(v) for v in x))
    return [v * peak / m for v in x]


def loop_seam(x, sec=0.05):
    """Cross-fades the end into the start so a loop has no click where it wraps."""
    n = int(sec * RATE)
    body = x[:len(x) - n]
    for i in range(n):
        t = i / n
        body[i] = body[i] * t + x[len(x) - n + i] * (1 - t)
    return body


def note(name):
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]] + (1 if "#" in name else 0) + 12 * (int(name[-1]) - 4)
    return 440.0 * 2 ** (semis / 12)


# ---- the recipes ----
def click():
    return normalise(decay(bandpass(noise(0.04, 1), 1500, 6000), 0.006), 0.6)


def back():
    return normalise(mix(decay(tone(660, 0.08, "triangle"), 0.02), decay(tone(440, 0.1, "triangle"), 0.03)), 0.5)


def coin():
    n1 = tone(988, 0.09, "square", 0.5, env_adsr(int(0.09 * RATE), 0.002, 0.02, 0.8, 0.01))
    n2 = decay(tone(1319, 0.5, "square", 0.5, env_adsr(int(0.5 * RATE), 0.002, 0.05, 0.7, 0.2)), 0.18)
    return normalise(lowpass(n1 + n2, 5000), 0.7)


def star_chime():
    total = 0.9
    parts = [at(decay(tone(note(n), 0.6, "sine", 1, env_adsr(int(0.6 * RATE), 0.003, 0.1, 0.6, 0.3))
                      , 0.25), k * 0.07, total) for k, n in enumerate(["E5", "G#5", "B5", "E6"])]
    shimmer = at(decay(tone(note("E7"), 0.5, "sine", 0.2), 0.15), 0.21, total)
    return normalise(mix(*parts, shimmer), 0.75)


def opponent_found():
    total = 1.1
    parts = []
    for k, (n, d) in enumerate([("G4", 0.12), ("C5", 0.12), ("E5", 0.12), ("G5", 0.6)]):
        e = env_adsr(int(d * RATE), 0.01, 0.05, 0.8, 0.08)
        brass = mix(tone(note(n), d, "saw", 0.6, e), tone(note(n) * 1.005, d, "saw", 0.4, e))
        parts.append(at(lowpass(brass, 2500), k * 0.13, total))
    return normalise(mix(*parts), 0.8)


def result_jingle():
    total = 2.4
    seq = [("C5", 0.0), ("E5", 0.15), ("G5", 0.3), ("C6", 0.45), ("G5", 0.75), ("C6", 0.9)]
    parts = []
    for n, t in seq:
        d = 0.5 if t < 0.9 else 1.3
        parts.append(at(tone(note(n), d, "triangle", 0.6, env_adsr(int(d * RATE), 0.01, 0.1, 0.6, 0.3)), t, total))
    for n in ("C3", "G3", "E4"):
        parts.append(at(tone(note(n), 1.4, "sine", 0.35, env_adsr(int(1.4 * RATE), 0.05, 0.2, 0.7, 0.6)), 0.9, total))
    return normalise(mix(*parts), 0.8)


def beep():
    return normalise(tone(1000, 0.16, "square", 0.5, env_adsr(int(0.16 * RATE), 0.003, 0.01, 1, 0.02)), 0.55)


def engine_start():
    # The starter motor whirring, then the engine catching and settling to idle.
    total = 1.6
    crank = []
    for i in range(int(0.7 * RATE)):
        t = i / RATE
        crank.append(math.sin(2 * math.pi * 180 * t) * 0.3 * (0.6 + 0.4 * math.sin(2 * math.pi * 9 * t)))
    catch = engine_core(0.9, 55, 2)
    catch = [v * min(1, i / (0.1 * RATE)) * (1.3 - 0.4 * i / len(catch)) for i, v in enumerate(catch)]
    return normalise(mix(crank, at(catch, 0.65, total)), 0.8)


def engine_core(sec, fire, seed):
    """An engine turning over: a firing pulse at `fire` Hz with its harmonics, some roughness."""
    n = int(sec * RATE)
    rnd = random.Random(seed)
    out, ph = [], 0.0
    grit = lowpass(noise(sec, seed, 1.0), 400)
    for i in range(n):
        ph += fire / RATE
        p = ph % 1.0
        pulse = math.exp(-p * 6) - 0.17  # a sharp rise on each firing, falling away
        v = (0.9 * pulse + 0.35 * math.sin(2 * math.pi * ph * 0.5) + 0.25 * math.sin(2 * math.pi * ph * 2)
             + 0.35 * grit[i] * (1.2 - p))
        out.append(v + rnd.uniform(-0.02, 0.02))
    return lowpass(out, 1400)


def engine_loop():
    # Exactly 40 firing periods, so the loop wraps in phase.
    fire = 70.0
    return normalise(loop_seam(engine_core(40 / fire + 0.05, fire, 3)), 0.8)


def squeal_loop():
    n = int(1.55 * RATE)
    out, ph = [], 0.0
    wob = lowpass(noise(1.55, 5), 6)
    for i in range(n):
        f = 1150 * (1 + 0.04 * math.sin(2 * math.pi * 7 * i / RATE) + 0.3 * wob[i])
        ph += f / RATE
        out.append(math.sin(2 * math.pi * ph) + 0.45 * math.sin(4 * math.pi * ph))
    hiss = bandpass(noise(1.55, 6), 2000, 6000)
    return normalise(loop_seam(mix([v * 0.6 for v in out], [v * 0.5 for v in hiss])), 0.7)


def skid_loop():
    grit = bandpass(noise(1.55, 7), 300, 2500)
    rumble = lowpass(noise(1.55, 8), 150)
    crackle = [v if random.Random(i).random() > 0.97 else 0 for i, v in enumerate(noise(1.55, 9))]
    return normalise(loop_seam(mix(grit, [v * 2 for v in rumble], [v * 0.4 for v in crackle])), 0.7)


def impact(hard):
    total = 1.0 if hard else 0.5
    thump = decay(tone(60 if hard else 85, total, "sine", 1.0), 0.08 if hard else 0.05)
    crunch = decay(bandpass(noise(total, 10 + hard), 200, 4000), 0.12 if hard else 0.04)
    parts = [thump, [v * (1.4 if hard else 0.8) for v in crunch]]
    if hard:  # sheet metal ringing and bits falling off
        parts.append(decay(mix(tone(523, total, "sine", 0.3), tone(787, total, "sine", 0.2)), 0.25))
        parts.append(at(decay(bandpass(noise(0.3, 12), 1500, 6000), 0.05), 0.22, total))
    return normalise(mix(*parts), 0.9)


def splash():
    total = 1.4
    body = decay(lowpass(noise(total, 13), 1800), 0.3)
    spray = decay(bandpass(noise(total, 14), 1500, 7000), 0.12)
    bubbles = []
    rnd = random.Random(15)
    for _ in range(14):
        f = rnd.uniform(300, 900)
        t = rnd.uniform(0.15, 1.0)
        bubbles.append(at(decay(tone(f, 0.08, "sine", 0.25), 0.025), t, total))
    attack = [min(1, i / (0.015 * RATE)) for i in range(int(total * RATE))]
    return normalise([v * a for v, a in zip(mix(body, spray, *bubbles), attack)], 0.85)


def horn():
    d = 0.7
    e = env_adsr(int(d * RATE), 0.02, 0.05, 0.9, 0.05)
    return normalise(lowpass(mix(tone(415, d, "square", 0.5, e), tone(520, d, "square", 0.4, e)), 2200), 0.8)


def glide(f0, f1, sec, shape="saw", vol=1.0, env=None):
    """A tone sliding from f0 to f1 Hz (a call's pitch contour)."""
    n = int(sec * RATE)
    e = env or env_adsr(n, 0.02, 0.05, 0.8, 0.08)
    out, ph = [], 0.0
    for i in range(n):
        t = i / max(1, n - 1)
        ph += (f0 + (f1 - f0) * t) / RATE
        p = ph % 1.0
        v = 2 * p - 1 if shape == "saw" else math.sin(2 * math.pi * p)
        out.append(v * e[i] * vol)
    return out


def deer_call():
    """A deer's alarm bark: a nasal bleat falling in pitch, breathy, twice."""
    total = 1.3
    parts = []
    for k, t in enumerate((0.0, 0.62)):
        bleat = bandpass(glide(720 - 60 * k, 360, 0.42, "saw", 0.8), 300, 2600)
        breath = bandpass(noise(0.42, 30 + k, 0.25), 800, 4000)
        parts.append(at(mix(bleat, breath), t, total))
    return normalise(mix(*parts), 0.85)


def boar_grunt():
    """A boar's grunts: three low, rough pulses."""
    total = 1.0
    parts = []
    for k, t in enumerate((0.0, 0.3, 0.62)):
        buzz = lowpass(glide(120 - 10 * k, 90, 0.2, "saw", 1.0), 700)
        rasp = lowpass(noise(0.2, 40 + k, 0.5), 900)
        e = env_adsr(int(0.2 * RATE), 0.01, 0.05, 0.7, 0.08)
        parts.append(at([v * g for v, g in zip(mix(buzz, rasp), e)], t, total))
    return normalise(mix(*parts), 0.85)


def monkey_call():
    """A monkey's hoots rising to a shriek: ooh, ooh, aah."""
    total = 1.1
    parts = []
    for k, (t, f0, f1, d) in enumerate(((0.0, 380, 520, 0.16), (0.24, 420, 600, 0.16), (0.5, 600, 1300, 0.4))):
        hoot = mix(glide(f0, f1, d, "sine", 0.8), glide(f0 * 2, f1 * 2, d, "sine", 0.25))
        parts.append(at(hoot, t, total))
    return normalise(mix(*parts), 0.8)


def ambient_countryside():
    sec = 12.0
    wind = lowpass(noise(sec + 0.05, 20), 500)
    gust = lowpass(noise(sec + 0.05, 21), 0.3)
    wind = [w * (0.5 + 3 * g) for w, g in zip(wind, gust)]
    rnd = random.Random(22)
    birds = []
    for _ in range(9):
        t = rnd.uniform(0.3, sec - 1)
        base = rnd.uniform(2500, 4200)
        for k in range(rnd.randint(2, 4)):
            chirp = []
            d = 0.09
            for i in range(int(d * RATE)):
                x = i / (d * RATE)
                f = base * (1 + 0.35 * x)
                chirp.append(math.sin(2 * math.pi * f * i / RATE) * math.sin(math.pi * x) * 0.18)
            birds.append(at(chirp, t + k * 0.14, sec + 0.05))
    return normalise(loop_seam(mix(wind, *birds)), 0.5)


def ambient_city():
    sec = 12.0
    traffic = lowpass(noise(sec + 0.05, 30), 250)
    swell = lowpass(noise(sec + 0.05, 31), 0.25)
    traffic = [t * (0.6 + 3 * s) for t, s in zip(traffic, swell)]
    hum = tone(100, sec + 0.05, "sine", 0.05, [1.0] * int((sec + 0.05) * RATE))
    rnd = random.Random(32)
    horns = []
    for _ in range(3):
        t = rnd.uniform(1, sec - 2)
        horns.append(at(lowpass(tone(rnd.uniform(380, 480), 0.25, "square", 0.06), 1500), t, sec + 0.05))
    passes = []
    for _ in range(4):
        t = rnd.uniform(0, sec - 3)
        p = bandpass(noise(2.5, rnd.randint(0, 999)), 200, 1200)
        passes.append(at([v * math.sin(math.pi * i / len(p)) ** 2 * 0.8 for i, v in enumerate(p)], t, sec + 0.05))
    return normalise(loop_seam(mix(traffic, hum, *horns, *passes)), 0.5)


def music(chords, bpm, lead, seed, drums=True):
    """A loop of bars, one chord a bar: bass on the beats, chord pads, a plucked lead line, and a
    kick and hat pattern."""
    beat = 60.0 / bpm
    bar = 4 * beat
    total = bar * len(chords)
    parts = []
    for b, chord in enumerate(chords):
        t0 = b * bar
        root = note(chord[0])
        for k in range(4):
            e = env_adsr(int(beat * 0.9 * RATE), 0.005, 0.1, 0.5, 0.05)
            parts.append(at(lowpass(tone(root / 2, beat * 0.9, "saw", 0.35, e), 600), t0 + k * beat, total))
        for n in chord:
            e = env_adsr(int(bar * RATE), 0.15, 0.3, 0.6, 0.3)
            parts.append(at(tone(note(n), bar, "triangle", 0.12, e), t0, total))
    rnd = random.Random(seed)
    step = beat / 2
    for i in range(int(total / step)):
        if lead[i % len(lead)] is None:
            continue
        chord = chords[int(i * step / bar) % len(chords)]
        n = note(chord[lead[i % len(lead)] % len(chord)]) * 2
        e = env_adsr(int(step * 1.8 * RATE), 0.002, 0.15, 0.3, 0.1)
        parts.append(at(decay(tone(n, step * 1.8, "square", 0.1, e), 0.2), i * step, total))
    if drums:
        for i in range(int(total / beat)):
            kick = []
            for j in range(int(0.18 * RATE)):
                f = 110 * math.exp(-j / (0.03 * RATE)) + 45
                kick.append(math.sin(2 * math.pi * f * j / RATE) * math.exp(-j / (0.06 * RATE)) * 0.8)
            parts.append(at(kick, i * beat, total))
            hat = decay(highpass(noise(0.05, rnd.randint(0, 9999)), 6000), 0.01)
            parts.append(at([v * 0.25 for v in hat], i * beat + beat / 2, total))
    return normalise(mix(*parts), 0.7)


def music_menu():
    chords = [("C4", "E4", "G4"), ("A3", "C4", "E4"), ("F3", "A3", "C4"), ("G3", "B3", "D4")] * 2
    return music(chords, 104, [0, None, 1, 2, None, 1, 0, None], 40)


def music_level():
    chords = [("D4", "F4", "A4"), ("A#3", "D4", "F4"), ("C4", "E4", "G4"), ("A3", "C#4", "E4")] * 2
    return music(chords, 122, [0, 2, 1, 2, 0, None, 2, 1], 41)


EFFECTS = {
    "voice04": star_chime,
    "voice09": beep,
    "voice10": engine_start,
    "click": click,
    "back": back,
    "coin": coin,
    "star": star_chime,
    "opponent_found": opponent_found,
    "result": result_jingle,
    "horn": horn,
    "impact": lambda: impact(False),
    "impact_hard": lambda: impact(True),
    "splash": splash,
    "engine_loop": engine_loop,
    "squeal_loop": squeal_loop,
    "skid_loop": skid_loop,
    "ambient_countryside": ambient_countryside,
    "ambient_city": ambient_city,
    "music_menu": music_menu,
    "music_level": music_level,
    "deer_call": deer_call,
    "boar_grunt": boar_grunt,
    "monkey_call": monkey_call,
}


def write_wav(path, samples):
    data = array.array("h", (int(max(-1.0, min(1.0, v)) * 32767) for v in samples))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(data.tobytes())


def encode(src, name):
    dst = os.path.join(OUT, name + ".ogg")
    subprocess.run(["sox", src, "-r", str(RATE), "-c", "1", "-C", "3", dst], check=True)
    return dst


def main():
    for tool in ("espeak-ng", "sox"):
        if not shutil.which(tool):
            sys.exit("gen_sounds: %s is missing (apt-get install espeak-ng sox libsox-fmt-all)" % tool)
    os.makedirs(OUT, exist_ok=True)
    for f in os.listdir(OUT):
        if f.endswith(".ogg"):
            os.remove(os.path.join(OUT, f))
    with tempfile.TemporaryDirectory() as tmp:
        for k, line in VOICE_TEXT.items():
            raw = os.path.join(tmp, "raw%02d.wav" % k)
            subprocess.run(["espeak-ng", "-v", "en-us+f3", "-s", "150", "-p", "55", "-w", raw, line], check=True)
            shaped = os.path.join(tmp, "voice%02d.wav" % k)
            # A touch of presence and a short room, then the level of the other effects.
            subprocess.run(["sox", raw, "-r", str(RATE), shaped, "highpass", "120", "treble", "+3",
                            "reverb", "15", "50", "30", "norm", "-1.5", "pad", "0.02", "0.05"], check=True)
            encode(shaped, "voice%02d" % k)
        for name, recipe in EFFECTS.items():
            wav = os.path.join(tmp, name + ".wav")
            write_wav(wav, recipe())
            encode(wav, name)
    sums = []
    for f in sorted(os.listdir(OUT)):
        if f.endswith(".ogg"):
            with open(os.path.join(OUT, f), "rb") as fh:
                sums.append("%s  %s\n" % (hashlib.sha256(fh.read()).hexdigest(), f))
    with open(os.path.join(OUT, "SHA256SUMS"), "w") as fh:
        fh.writelines(sums)
    print("wrote %d sounds to content/sounds" % len(sums))


if __name__ == "__main__":
    main()
