#!/usr/bin/env python3
"""Makes the web page's lighter copy of a looping music clip; the desktop keeps the original.

  page_music.py IN.ogg OUT.ogg [--rate HZ] [--quality Q]

The clip is decoded (oggdec), resampled to HZ (default 16000) and encoded again at Vorbis quality Q
(default 0) with oggenc. The game's music has almost none of its energy above 8 kHz, so 16 kHz keeps
all that is heard, and the page's three clips weigh 227 KB instead of 309. The resampling is done
over the whole clip at once as one period (in the frequency domain), so the copy still loops without
a seam: a filter running from silence at each end would dip at the join.
"""
import argparse
import os
import subprocess
import sys
import tempfile
import wave
import zlib

import numpy


def run(cmd):
    try:
        subprocess.run(cmd, check=True, capture_output=True)
    except FileNotFoundError:
        sys.exit(f"page_music: {cmd[0]} is not installed (Debian's vorbis-tools)")
    except subprocess.CalledProcessError as e:
        sys.exit(f"page_music: {' '.join(cmd)} failed: {e.stderr.decode(errors='replace').strip()}")


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            sys.exit(f"page_music: {path}: expected 16-bit samples")
        channels, rate = w.getnchannels(), w.getframerate()
        samples = numpy.frombuffer(w.readframes(w.getnframes()), dtype="<i2")
    return samples.reshape(-1, channels).astype(numpy.float64), rate


def write_wav(path, samples, rate):
    with wave.open(path, "wb") as w:
        w.setnchannels(samples.shape[1])
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(numpy.clip(numpy.round(samples), -32768, 32767).astype("<i2").tobytes())


def resample_loop(samples, rate, new_rate):
    """The same loop at new_rate, band-limited to its new half rate, one period long."""
    frames = samples.shape[0]
    new_frames = max(1, round(frames * new_rate / rate))
    spectrum = numpy.fft.rfft(samples, axis=0)
    kept = new_frames // 2 + 1
    if kept < spectrum.shape[0]:
        spectrum = spectrum[:kept]
        if new_frames % 2 == 0:
            spectrum[-1] *= 0.5  # the new top bin stands for both halves of what is cut there
    return numpy.fft.irfft(spectrum, n=new_frames, axis=0) * (new_frames / frames)


def main(argv):
    ap = argparse.ArgumentParser(description="The web page's lighter copy of a looping music clip.")
    ap.add_argument("source")
    ap.add_argument("out")
    ap.add_argument("--rate", type=int, default=16000)
    ap.add_argument("--quality", type=float, default=0)
    args = ap.parse_args(argv[1:])
    with tempfile.TemporaryDirectory() as tmp:
        decoded = os.path.join(tmp, "in.wav")
        run(["oggdec", "-Q", "-o", decoded, args.source])
        samples, rate = read_wav(decoded)
        if rate > args.rate:
            samples = resample_loop(samples, rate, args.rate)
            rate = args.rate
        resampled = os.path.join(tmp, "out.wav")
        write_wav(resampled, samples, rate)
        # Written beside and moved into place: a stopped build leaves no half-written clip.
        part = args.out + ".part"
        # A fixed stream serial number (oggenc picks a random one): the same clip gives the same bytes,
        # and the page's files keep their hashes from build to build.
        serial = zlib.crc32(os.path.basename(args.source).encode())
        run(["oggenc", "-Q", "-q", str(args.quality), "-s", str(serial), "-o", part, resampled])
        # The copy must play as long as the clip did, to the sample at its own rate.
        check = os.path.join(tmp, "check.wav")
        run(["oggdec", "-Q", "-o", check, part])
        got, _ = read_wav(check)
        if got.shape != samples.shape:
            os.remove(part)
            sys.exit(f"page_music: {args.out}: {got.shape[0]} frames decoded, {samples.shape[0]} written")
        os.replace(part, args.out)


if __name__ == "__main__":
    main(sys.argv)
