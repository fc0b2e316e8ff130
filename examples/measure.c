/*
 * Measures one fruit through the qlx_dll C API and prints the result as CSV.
 *
 *   qlx-measure CONFIG_FOLDER [SECONDS]
 *
 * CONFIG_FOLDER holds the driver's QLX_DLL.CFG naming the serial port (or is
 * empty when the instrument is on USB). SECONDS bounds each wait (30).
 *
 * Build it against an installed driver:
 *   cc measure.c $(pkg-config --cflags --libs qlx_dll) -o qlx-measure
 * or in CMake: find_package(qlx_dll) and link qlx_dll::qlx_dll.
 */
#if !defined(_WIN32) && !defined(_POSIX_C_SOURCE)
#define _POSIX_C_SOURCE 199309L /* nanosleep under a strict -std=c99 */
#endif
#include <qlx_dll.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(_WIN32)
#include <windows.h>
static void sleep_ms(int ms) { Sleep(ms); }
#else
#include <time.h>
static void sleep_ms(int ms)
{
    struct timespec t = {ms / 1000, (ms % 1000) * 1000000L};
    nanosleep(&t, NULL);
}
#endif

#ifndef QLX_MEASURE_VERSION
#define QLX_MEASURE_VERSION "(example)"
#endif

static const char usage[] =
    "Usage: qlx-measure CONFIG_FOLDER [SECONDS]\n"
    "\n"
    "Measures one fruit on the QLX firmness tester through the driver library\n"
    "and prints the maximum force, its deflection, the last force, the energy\n"
    "and the curve at 0.1 mm steps as CSV. While the probe goes into the fruit\n"
    "it tells on stderr how far it has gone (the running curve).\n"
    "\n"
    "  CONFIG_FOLDER   the folder of the driver's QLX_DLL.CFG, which names the\n"
    "                  serial port (the instrument on USB needs none)\n"
    "  SECONDS         how long to wait for the instrument and for the reading (30)\n"
    "  -h, --help      show this text and end\n"
    "  --version       show the version and end\n"
    "\n"
    "Exit status: 0 measured, 2 the instrument does not respond, 3 no reading\n"
    "arrived, 4 the curve could not be read, 64 bad arguments.\n"
    "With QLX_MESSAGE_LOG=FILE the driver's messages go to FILE as JSON lines.\n";

/* Polls one status bit every 10 ms until it is set. */
static int wait_for_bit(int32_t bit, int seconds)
{
    for (int waited = 0; waited < seconds * 1000; waited += 10) {
        if (QLXBitStatus(bit) == 1)
            return 1;
        sleep_ms(10);
    }
    return 0;
}

/* Waits for the end of the reading, polling status bit 1 every 10 ms. Meanwhile
   it reads the running curve in steps, each sample once, and tells on stderr
   how far the probe has gone (ten times a second at most). The reading that
   was the newest before the instrument was armed (`earlier`) is not this
   fruit's. Returns 1 when the reading ended; *samples: those read. */
static int wait_for_reading(int32_t earlier, int seconds, int32_t* samples)
{
    enum { STEP = 256 };
    float deflection[STEP], force[STEP];
    int32_t reading = 0; /* the sequence number of this fruit's reading, once it began */
    int32_t first = 0;   /* the next sample to read */
    int32_t told = 0;
    float last_deflection = 0.0f, last_force = 0.0f;
    for (int waited = 0; waited < seconds * 1000; waited += 10) {
        const int ended = QLXBitStatus(1) == 1; /* asked first: no sample comes after the end */
        int32_t sequence = 0;
        const int32_t count = QLXLiveSampleCount(&sequence);
        if (sequence != earlier && sequence != reading) { /* a new reading: from its first sample on */
            reading = sequence;
            first = 0;
        }
        if (reading != 0 && count > first) {
            int32_t got;
            while ((got = QLXGetLiveSamples(reading, first, deflection, force, STEP)) > 0) {
                first += got;
                last_deflection = deflection[got - 1];
                last_force = force[got - 1];
            }
        }
        /* Told here, not only when samples came: the last ones may have been
           read one poll before the end was seen. */
        if ((ended || waited % 100 == 0) && first != told) {
            fprintf(stderr, "qlx-measure: %d samples, %.2f mm, %.3f kg\n", (int)first, last_deflection, last_force);
            told = first;
        }
        if (ended) {
            *samples = first;
            return 1;
        }
        sleep_ms(10);
    }
    *samples = first;
    return 0;
}

int main(int argc, char** argv)
{
    if (argc > 1 && (strcmp(argv[1], "--help") == 0 || strcmp(argv[1], "-h") == 0)) {
        fputs(usage, stdout);
        return 0;
    }
    if (argc > 1 && strcmp(argv[1], "--version") == 0) {
        puts("qlx-measure " QLX_MEASURE_VERSION);
        return 0;
    }
    if (argc < 2 || argc > 3) {
        fputs(usage, stderr);
        return 64;
    }
    const int seconds = argc > 2 ? atoi(argv[2]) : 30;

    int status = 0;
    QLXInit2(argv[1]);
    if (!wait_for_bit(7, seconds)) { /* the settings were read */
        fprintf(stderr, "qlx-measure: the instrument does not respond\n");
        status = 2;
    } else {
        int32_t earlier = 0;
        int32_t samples = 0;
        QLXLiveSampleCount(&earlier);
        QLXDoFirmnessReading();
        if (!wait_for_reading(earlier, seconds, &samples)) {
            fprintf(stderr, "qlx-measure: no firmness reading arrived\n");
            status = 3;
        } else {
            fprintf(stderr, "qlx-measure: the reading ended after %d samples\n", (int)samples);
        }
    }
    if (status == 0) {
        /* Everything else first: reading the maximum acknowledges the reading. */
        const float last = QLXReadLastFirmness();
        const float energy = QLXReadEnergy();
        const int32_t rows = QLXGetCoordCnt(1); /* 0.1 mm */
        float* x = calloc((size_t)rows + 1, sizeof(float));
        float* y = calloc((size_t)rows + 1, sizeof(float));
        const int32_t copied = (x && y) ? QLXGetGraphCoord(x, y, rows + 1) : -1;
        const float max = QLXReadMaxFirmness();
        const float max_point = QLXMaxFirmnessPoint();

        printf("quantity,value,unit\n");
        printf("max_firmness,%.3f,kg\n", max);
        printf("max_firmness_point,%.0f,mm\n", max_point);
        printf("last_firmness,%.3f,kg\n", last);
        printf("energy,%.4f,J\n", energy);
        printf("\ndeflection_mm,force_kg\n");
        for (int32_t i = 0; i < copied; ++i)
            printf("%.2f,%.3f\n", x[i], y[i]);
        free(x);
        free(y);
        if (copied <= 0)
            status = 4;
    }
    QLXQuit();
    return status;
}
