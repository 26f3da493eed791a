#!/usr/bin/env python3
"""Plays raw audio into a named pipe at the clock's pace, over and over, as a voice reaches a
microphone: what is said while nothing reads the pipe is lost, never handed over later in one
burst (a player that catches up, as ffmpeg's -re does once its blocked writes go through again,
put half a minute of speech into a take held for a second and a half).
    paced-speaker.py RAW FIFO RATE
RAW is signed 16-bit mono at RATE frames a second; FIFO is the sound server's pipe source."""
import errno
import fcntl
import os
import sys
import time

STEP = 0.02  # seconds of sound a write
FRAME = 2  # bytes of one mono 16-bit frame


def open_pipe(path):
    # The sound server holds the pipe open for reading; until then there is no one to hear.
    while True:
        try:
            return os.open(path, os.O_WRONLY | os.O_NONBLOCK)
        except OSError as e:
            if e.errno not in (errno.ENXIO, errno.ENOENT):
                raise
            time.sleep(STEP)


def main():
    raw, fifo, rate = sys.argv[1], sys.argv[2], int(sys.argv[3])
    with open(raw, "rb") as f:
        sound = f.read()
    step = int(rate * STEP) * FRAME
    if len(sound) < step:
        sys.exit("paced-speaker: the sound is shorter than one step")
    sound = sound[: len(sound) - len(sound) % step]
    fd = open_pipe(fifo)
    # The pipe holds as little as the kernel allows (a page), so what waits unread is a few
    # steps, not seconds.
    try:
        fcntl.fcntl(fd, getattr(fcntl, "F_SETPIPE_SZ", 1031), 4096)
    except OSError:
        pass
    start = time.monotonic()
    n = 0
    while True:
        # Steps whose time went by while this process did not run are skipped, not sent late.
        n = max(n, int((time.monotonic() - start) / STEP))
        at = (n * step) % len(sound)
        try:
            os.write(fd, sound[at : at + step])
        except BlockingIOError:
            pass  # nothing reads: this step is not heard
        except BrokenPipeError:
            return
        n += 1
        time.sleep(max(0.0, start + n * STEP - time.monotonic()))


if __name__ == "__main__":
    main()
