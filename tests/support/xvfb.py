"""A private X server for end-to-end window tests."""
import os
import subprocess


def start_xvfb(screen="1920x1080x24", args=(), xvfb="Xvfb"):
    """Starts Xvfb on a free display: (process, ":N"), or (None, "") when none starts.

    `args` go to the server after the screen ("-dpi", "96"); `xvfb` is the
    program to start.

    Servers started side by side by parallel tests can collide on a display
    number; the loser exits without reporting one and is started again.

    The server never resets: by default it does when its last client leaves,
    and a program that closes its display and opens it again (SDL_Quit, then
    SDL_Init) can come back while the reset refuses it.
    """
    for _ in range(5):
        r, w = os.pipe()
        proc = subprocess.Popen([xvfb, "-displayfd", str(w), "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
                                 *args],
                                pass_fds=(w,), stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL)
        os.close(w)
        with os.fdopen(r) as f:
            number = f.readline().strip()
        if number:
            return proc, ":" + number
        proc.wait()
    return None, ""
