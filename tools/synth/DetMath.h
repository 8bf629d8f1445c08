#pragma once

// Sine, exp and log built from + - * / and exact helpers (floor, frexp,
// ldexp) only, so that a clip renders to the same bytes with any C library:
// the committed sounds are compared byte for byte with a fresh render.

#include <cmath>

namespace synth::dmath {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLn2 = 0.69314718055994530942;

// sin(2 pi x), x in cycles.
inline double Sin2Pi(double cycles) {
  double x = cycles - std::floor(cycles);  // [0, 1)
  if (x >= 0.5) x -= 1.0;                  // [-0.5, 0.5)
  if (x > 0.25)
    x = 0.5 - x;
  else if (x < -0.25)
    x = -0.5 - x;  // [-0.25, 0.25]: a quarter turn either way
  double r = x * 2.0 * kPi;
  double r2 = r * r;
  double term = r, sum = r;
  for (int n = 1; n <= 9; ++n) {
    term *= -r2 / double((2 * n) * (2 * n + 1));
    sum += term;
  }
  return sum;
}

inline double Exp(double x) {
  if (x < -700.0) return 0.0;
  if (x > 700.0) x = 700.0;
  double k = std::floor(x / kLn2 + 0.5);
  double r = x - k * kLn2;  // |r| <= ln2 / 2
  double term = 1.0, sum = 1.0;
  for (int n = 1; n <= 20; ++n) {
    term *= r / double(n);
    sum += term;
  }
  return std::ldexp(sum, int(k));
}

// Natural log of x > 0 (returns -700 for x <= 0, which Exp maps to 0).
inline double Log(double x) {
  if (!(x > 0.0)) return -700.0;
  int e = 0;
  double m = std::frexp(x, &e);  // [0.5, 1)
  if (m < 0.70710678118654752) {
    m *= 2.0;
    e -= 1;
  }
  double z = (m - 1.0) / (m + 1.0);  // |z| < 0.18
  double z2 = z * z, term = z, sum = z;
  for (int n = 1; n <= 14; ++n) {
    term *= z2;
    sum += term / double(2 * n + 1);
  }
  return 2.0 * sum + double(e) * kLn2;
}

inline double Pow(double base, double exponent) { return Exp(exponent * Log(base)); }

inline double Tanh(double x) {
  if (x > 20.0) return 1.0;
  if (x < -20.0) return -1.0;
  double e = Exp(2.0 * x);
  return (e - 1.0) / (e + 1.0);
}

// Equal temperament, A4 = 440 Hz = MIDI note 69.
inline double MidiToHz(double midi) { return 440.0 * Exp((midi - 69.0) / 12.0 * kLn2); }

inline double DbToGain(double db) { return Exp(db / 20.0 * 2.30258509299404568402); }

}  // namespace synth::dmath
