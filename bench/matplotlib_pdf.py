#!/usr/bin/python3
"""The baseline of station_bench's fluxview PDF figure: matplotlib drawing the
same day (three curves of 10,000 samples, titles, a grid) to a PDF page.
Prints the median time of seven plots in milliseconds."""
import math
import os
import statistics
import sys
import tempfile
import time

import matplotlib

matplotlib.use("pdf")
import matplotlib.pyplot as plt  # noqa: E402

t = [24.0 * i / 10000 for i in range(10000)]
curves = [[20 + 5 * math.sin(x) for x in t], [15 + 5 * math.sin(x / 2) for x in t],
          [10 + 5 * math.sin(x / 3) for x in t]]
out = os.path.join(tempfile.mkdtemp(), "day.pdf")


def plot():
    fig = plt.figure(figsize=(11.69, 8.27))
    ax = fig.add_subplot()
    for y, c in zip(curves, ("red", "green", "blue")):
        ax.plot(t, y, color=c, linewidth=1.7)
    ax.set_xlim(0, 24)
    ax.set_xticks(range(0, 25, 2))
    ax.set_xlabel("Time [UT]")
    ax.set_ylabel("Flux [SFU]")
    ax.set_title("LC20240307_SFU_BENCH.txt")
    ax.grid(True)
    fig.savefig(out)
    plt.close(fig)


plot()  # fonts and caches, as the plotting kit's first plot
times = []
for _ in range(7):
    start = time.perf_counter()
    plot()
    times.append((time.perf_counter() - start) * 1e3)
os.remove(out)
print(f"{statistics.median(times):.2f}")
sys.exit(0)
