/*
 * qlx_dll: the driver of the QLX firmness tester, as a flat C API.
 *
 * Call QLXInit (or QLXInit2) once, arm a reading, poll QLXBitStatus until the
 * reading is ready, read the results, and end with QLXQuit. Misuse is shown
 * to the user in a message box (or logged, see QLX_MESSAGE_LOG) and the
 * function returns the neutral result named below; nothing else is reported
 * to the caller. A client without a Qt event loop works as well: each call
 * lets the driver's pending events run. The message boxes are the library's
 * own: when the client has no Qt application object, the first message (or
 * QLXInit) makes one.
 *
 * A lost link is found again by itself. When the instrument goes away (an
 * unplugged cable or adapter, a serial device that fails, a USB read error)
 * or stops answering during the login and the settings read, status bits 3
 * and 7 clear and the driver looks for the same instrument about once a
 * second: the serial port of the same name, or the first USB HID device whose
 * product is "QLX". When it answers the login, bit 3 comes back by itself,
 * the settings are read as after QLXInit, and bit 7 follows. Commands given
 * meanwhile are dropped, as on a closed port; a reading that was running is
 * lost and has to be armed again. At most one "QLX Not Responding" message is
 * shown per loss, none while searching. A port picked in the setup dialog
 * ends the search and becomes the link, and QLXQuit ends it too.
 */
#ifndef QLX_DLL_H
#define QLX_DLL_H

#include <stdint.h>

#if defined(_WIN32)
#  define QLX_CALL __stdcall
#  if defined(QLX_DLL_BUILD)
#    define QLX_API __declspec(dllexport)
#  else
#    define QLX_API __declspec(dllimport)
#  endif
#else
#  define QLX_CALL
#  define QLX_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Creates the driver with the default configuration file and opens the link.
   A second call while initialised only shows a message. */
QLX_API void QLX_CALL QLXInit(void);
/* As QLXInit with the configuration file QLX_DLL.CFG in `directory` (without
   a trailing separator); a text shorter than 2 characters uses the default. */
QLX_API void QLX_CALL QLXInit2(const char* directory);
/* Tells the instrument that the client leaves, closes the link, ends the
   search for a lost instrument and destroys the driver; QLXInit may follow.
   Before QLXInit: a message. */
QLX_API void QLX_CALL QLXQuit(void);
/* Shows the setup dialog modally and returns when it is closed. */
QLX_API void QLX_CALL QLXSetup(void);
/* Reads all settings from the instrument again. Does nothing before QLXInit. */
QLX_API void QLX_CALL QLXRefreshSettings(void);

/* The status word: 1 firmness ready, 2 size ready, 4 link open, 16 probe at
   top, 32 probe at bottom, 64 instrument responding, 128 mass ready,
   256 has a scale, 512 setup dialog open. -1 before QLXInit. Bits 4 and 64
   may come back by themselves after a lost link (see above). */
QLX_API int32_t QLX_CALL QLXStatus(void);
/* One bit of the status word, numbered 1 to 10: 1 set, 0 clear, -1 before
   QLXInit. Another number shows a message and returns 0 (-1 before QLXInit). */
QLX_API int32_t QLX_CALL QLXBitStatus(int32_t bitNumber);

/* Arm a firmness reading ("r"), an automatic one ("t"), one with mass ("l",
   or "r" without a scale), or ask for a mass reading ("c", scale only). */
QLX_API void QLX_CALL QLXDoFirmnessReading(void);
QLX_API void QLX_CALL QLXDoAutoFirmnessReading(void);
QLX_API void QLX_CALL QLXDoFirmnessAndMass(void);
QLX_API void QLX_CALL QLXDoMassReading(void);
/* Cancel the running operation ("o"), a mass reading ("f", scale only). */
QLX_API void QLX_CALL QLXCancel(void);
QLX_API void QLX_CALL QLXCancelMass(void);
/* Zero the scale ("h", scale only). */
QLX_API void QLX_CALL QLXZeroScale(void);
/* Move the probe to its top position ("B"); nothing when it is there. */
QLX_API void QLX_CALL QLXBack(void);
/* Measure speed 5..20 mm/s; measure distance 10..200 tenths of a millimetre.
   A value outside its range shows a message and sends nothing. */
QLX_API void QLX_CALL QLXSetMeasureSpeed(int32_t millimetresPerSecond);
QLX_API void QLX_CALL QLXSetMeasureDistance(int32_t tenthsOfMillimetre);
/* The measure speed and the whole millimetres of the measure distance as
   the setup dialog shows them; -1.0 before QLXInit. */
QLX_API float QLX_CALL QLXMeasureSpeed(void);
QLX_API float QLX_CALL QLXMeasureDistance(void);

/* Force at the maximum of the last curve (kg); acknowledges the reading
   (status bit 1 drops). -1.0 when no reading is ready. */
QLX_API float QLX_CALL QLXReadMaxFirmness(void);
/* Whole millimetres of the deflection at that maximum, as last stored by
   QLXReadMaxFirmness; -1.0 before QLXInit. */
QLX_API float QLX_CALL QLXMaxFirmnessPoint(void);
/* Force at the end of the last curve (kg) and its energy (joule), while the
   reading is ready; -1.0 otherwise. Read them before QLXReadMaxFirmness. */
QLX_API float QLX_CALL QLXReadLastFirmness(void);
QLX_API float QLX_CALL QLXReadEnergy(void);
/* The last size (mm) and mass (gram) readings; each acknowledges its
   reading. -1.0 when none is ready. */
QLX_API float QLX_CALL QLXReadSize(void);
QLX_API float QLX_CALL QLXReadMass(void);
/* Shows the "no scale" message. */
QLX_API void QLX_CALL QLXNoScale(void);

/* Builds the table of the last curve at 0.5 mm (0), 0.1 mm (1), 0.01 mm (2)
   or 1.0 mm (other) steps and returns its rows; 0 before the first curve. */
QLX_API int32_t QLX_CALL QLXGetCoordCnt(int32_t resolution);
/* Copies the table into x (mm) and y (kg); `size` must exceed the row count
   (else a message and -1). Returns the rows, 0 without a curve. */
QLX_API int32_t QLX_CALL QLXGetGraphCoord(float* x, float* y, int32_t size);
/* Deflection (mm) and force (kg) of one table row; 0.0 outside the table. */
QLX_API float QLX_CALL QLXGraphXatIdx(int32_t index);
QLX_API float QLX_CALL QLXGraphYatIdx(int32_t index);

/* Show and close the graph window. */
QLX_API void QLX_CALL QLXGraph(void);
QLX_API void QLX_CALL QLXNoGraph(void);

/* The running curve: the samples of the newest reading while the probe goes
   into the fruit, deflection (mm) and force (kg) as the driver receives them.
   Both functions may be called from any thread, also while another polls
   the status; they never show a message and never wait for the instrument.

   A reading gets its sequence number (1, 2, ...) when its first sample
   arrives; its samples stay readable until the next reading's first sample
   (also after the reading ended). 0 means no reading since the library was
   loaded.

   The running curve is not the finished one: the finished curve is computed
   when the reading ends, from the trigger point that the instrument reports
   only then. It starts three samples before the trigger point with the
   trigger point at 0 mm, and is resampled by QLXGetCoordCnt. The running
   curve holds every sample the driver keeps (at most 4000), its deflection
   counted from the reading's first sample; the forces are the same. Without
   the instrument's step and firmness ratios (not read yet) a reading has no
   running samples, as it has no finished curve.

   QLXLiveSampleCount: the samples of the newest reading so far; its sequence
   number goes to *sequence (when not NULL). -1 before QLXInit and after
   QLXQuit.
   QLXGetLiveSamples: copies up to `size` samples of reading `sequence` from
   index `first` on into deflection[] and force[] and returns how many (0 when
   no further sample has arrived yet). A client that reads in steps starts
   with first = 0 and adds what each call returned: it gets every sample
   once, in order. -2 when `sequence` is no longer the newest reading (ask
   QLXLiveSampleCount for the new one and start again at 0); -1 before
   QLXInit, after QLXQuit, for a missing array or a negative `first` or
   `size`. */
QLX_API int32_t QLX_CALL QLXLiveSampleCount(int32_t* sequence);
QLX_API int32_t QLX_CALL QLXGetLiveSamples(int32_t sequence, int32_t first, float* deflection, float* force,
                                           int32_t size);

/* The instrument of the current login, for clients on any thread: its
   generation and model number as its version reply named them (6 and 12 for
   "QLX version: 6.12, RV-31") go to *generation and *model, and the model's
   name ("RV-31"; empty for a model the driver does not list) to `name`,
   NUL-terminated and cut to `nameSize` bytes. Returns 1 with them once the
   instrument has answered the login; 0 with 0, 0 and an empty name before
   QLXInit, after QLXQuit, while the link is lost (until the instrument found
   again has answered) and when the reply named no model; -1 for a missing
   `generation` or `model`, a negative `nameSize`, or a missing `name` with a
   positive `nameSize` (nothing is written then). `name` may be NULL with
   nameSize 0. Shows no message. */
QLX_API int32_t QLX_CALL QLXInstrumentVersion(int32_t* generation, int32_t* model, char* name, int32_t nameSize);

/* Kept for old clients: they do nothing. */
QLX_API void QLX_CALL QLXVersion(int32_t reserved1, int32_t reserved2);
QLX_API void QLX_CALL QLXDelay(void);

#ifdef __cplusplus
}
#endif

#endif /* QLX_DLL_H */
