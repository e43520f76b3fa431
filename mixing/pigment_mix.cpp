// Paints are known only by their sRGB values, so each gets a reflectance curve first, by Scott
// Burns' least-hyperbolic-tangent-slope-squared (LHTSS) reconstruction: of all curves that show
// the paint's colour under D65 it takes the smoothest, written as rho = (tanh z + 1) / 2 so that
// the curve stays between 0 and 1 and can be a real paint's. Smooth curves are what real pigments
// mostly have. A fixed basis of three curves for the sRGB primaries would be cheaper, but it makes
// every paint a blend of the same three curves; the least-slope curve is fitted to each colour,
// and its cost (some 50 microseconds a paint, a few Newton steps) is paid once per paint. The
// curve reproduces the paint's colour exactly, so the model never shifts an unmixed paint. The
// mixing itself is single-constant Kubelka–Munk theory, the usual first model of opaque paints.
#include "mixing/pigment_mix.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>

namespace tessaro {

const Spectrum kXBar = {
    0.001368, 0.004243, 0.014310, 0.043510, 0.134380, 0.283900, 0.348280, 0.336200, 0.290800,
    0.195360, 0.095640, 0.032010, 0.004900, 0.009300, 0.063270, 0.165500, 0.290400, 0.433450,
    0.594500, 0.762100, 0.916300, 1.026300, 1.062200, 1.002600, 0.854450, 0.642400, 0.447900,
    0.283500, 0.164900, 0.087400, 0.046770, 0.022700, 0.011359, 0.005790, 0.002899, 0.001440};
const Spectrum kYBar = {
    0.000039, 0.000120, 0.000396, 0.001210, 0.004000, 0.011600, 0.023000, 0.038000, 0.060000,
    0.090980, 0.139020, 0.208020, 0.323000, 0.503000, 0.710000, 0.862000, 0.954000, 0.994950,
    0.995000, 0.952000, 0.870000, 0.757000, 0.631000, 0.503000, 0.381000, 0.265000, 0.175000,
    0.107000, 0.061000, 0.032000, 0.017000, 0.008210, 0.004102, 0.002091, 0.001047, 0.000520};
const Spectrum kZBar = {
    0.006450, 0.020050, 0.067850, 0.207400, 0.645600, 1.385600, 1.747060, 1.772110, 1.669200,
    1.287640, 0.812950, 0.465180, 0.272000, 0.158200, 0.078250, 0.042160, 0.020300, 0.008750,
    0.003900, 0.002100, 0.001650, 0.001100, 0.000800, 0.000340, 0.000190, 0.000050, 0.000020,
    0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000, 0.000000};
const Spectrum kD65 = {49.9755, 54.6482, 82.7549, 91.4860, 93.4318, 86.6823, 104.865, 117.008,
                       117.812, 114.861, 115.923, 108.811, 109.354, 107.802, 104.790, 107.689,
                       104.405, 104.046, 100.000, 96.3342, 95.7880, 88.6856, 90.0062, 89.5991,
                       87.6987, 83.2886, 83.6992, 80.0268, 80.2146, 82.2778, 78.2842, 69.7213,
                       71.6091, 74.3490, 61.6040, 69.8856};

namespace {

// Reflectance is kept from 0.001 up, so that K/S stays finite.
constexpr double kLeastReflectance = 0.001;

using Weights = std::array<Spectrum, 3>;

// The weights that turn a reflectance curve into X, Y and Z: the colour matching functions times
// D65, scaled so that the perfect white reflector has Y = 1.
Weights XyzWeights() {
  double whiteY = 0;
  for (int i = 0; i < kSpectralBands; ++i) whiteY += kD65[i] * kYBar[i];
  Weights weights{};
  for (int i = 0; i < kSpectralBands; ++i) {
    weights[0][i] = kD65[i] * kXBar[i] / whiteY;
    weights[1][i] = kD65[i] * kYBar[i] / whiteY;
    weights[2][i] = kD65[i] * kZBar[i] / whiteY;
  }
  return weights;
}

// The weights that turn a reflectance curve into linear sRGB (IEC 61966-2-1's matrix from XYZ).
// The tables' white lies a few thousandths off sRGB's D65 white, so each row is scaled to sum to
// 1: the perfect white reflector is then exactly sRGB white.
Weights LinearRgbWeights() {
  constexpr double kFromXyz[3][3] = {{3.2404542, -1.5371385, -0.4985314},
                                     {-0.9692660, 1.8760108, 0.0415560},
                                     {0.0556434, -0.2040259, 1.0572252}};
  const Weights xyz = XyzWeights();
  Weights rgb{};
  for (int row = 0; row < 3; ++row) {
    for (int i = 0; i < kSpectralBands; ++i) {
      rgb[row][i] = kFromXyz[row][0] * xyz[0][i] + kFromXyz[row][1] * xyz[1][i] +
                    kFromXyz[row][2] * xyz[2][i];
    }
    const double sum = std::accumulate(rgb[row].begin(), rgb[row].end(), 0.0);
    for (double& weight : rgb[row]) weight /= sum;
  }
  return rgb;
}

const Weights& RgbWeights() {
  static const Weights weights = LinearRgbWeights();
  return weights;
}

double Dot(const Spectrum& first, const Spectrum& second) {
  double sum = 0;
  for (int i = 0; i < kSpectralBands; ++i) sum += first[i] * second[i];
  return sum;
}

double ToLinear(int component) {
  const double v = component / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

int ToComponent(double linear) {
  const double v = std::clamp(linear, 0.0, 1.0);
  const double encoded = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
  return static_cast<int>(std::lround(255 * encoded));
}

constexpr int kUnknowns = kSpectralBands + 3;
using Matrix = std::array<std::array<double, kUnknowns + 1>, kUnknowns>;

// Solves the linear system whose augmented matrix is system (the right-hand side in the last
// column) by Gaussian elimination with partial pivoting; the solution replaces that column.
void Solve(Matrix& system) {
  for (int column = 0; column < kUnknowns; ++column) {
    int pivot = column;
    for (int row = column + 1; row < kUnknowns; ++row) {
      if (std::abs(system[row][column]) > std::abs(system[pivot][column])) pivot = row;
    }
    std::swap(system[column], system[pivot]);
    for (int row = column + 1; row < kUnknowns; ++row) {
      const double factor = system[row][column] / system[column][column];
      if (factor == 0) continue;
      for (int k = column; k <= kUnknowns; ++k) system[row][k] -= factor * system[column][k];
    }
  }
  for (int row = kUnknowns - 1; row >= 0; --row) {
    double value = system[row][kUnknowns];
    for (int k = row + 1; k < kUnknowns; ++k) value -= system[row][k] * system[k][kUnknowns];
    system[row][kUnknowns] = value / system[row][row];
  }
}

// One Newton step on the conditions of the smoothest curve: the slope of z balanced by the
// Lagrange multipliers, and the curve's linear RGB equal to target. Returns the largest change of
// z.
double NewtonStep(Spectrum& z, std::array<double, 3>& multipliers,
                  const std::array<double, 3>& target) {
  const Weights& weights = RgbWeights();
  Spectrum rho{};
  Spectrum slope{};      // d rho / dz
  Spectrum curvature{};  // d² rho / dz²
  for (int i = 0; i < kSpectralBands; ++i) {
    const double t = std::tanh(z[i]);
    rho[i] = (t + 1) / 2;
    slope[i] = (1 - t * t) / 2;
    curvature[i] = -t * (1 - t * t);
  }
  Matrix system{};
  for (int i = 0; i < kSpectralBands; ++i) {
    // The gradient of the summed squared slopes of z, halved: D z with D tridiagonal.
    const bool end = i == 0 || i == kSpectralBands - 1;
    system[i][i] = end ? 1 : 2;
    double residual = system[i][i] * z[i];
    if (i > 0) {
      system[i][i - 1] = -1;
      residual -= z[i - 1];
    }
    if (i < kSpectralBands - 1) {
      system[i][i + 1] = -1;
      residual -= z[i + 1];
    }
    for (int k = 0; k < 3; ++k) {
      const double jacobian = weights[k][i] * slope[i];
      system[i][i] += multipliers[k] * weights[k][i] * curvature[i];
      system[i][kSpectralBands + k] = jacobian;
      system[kSpectralBands + k][i] = jacobian;
      residual += multipliers[k] * jacobian;
    }
    system[i][kUnknowns] = -residual;
  }
  for (int k = 0; k < 3; ++k) {
    system[kSpectralBands + k][kUnknowns] = target[k] - Dot(weights[k], rho);
  }
  Solve(system);
  double largest = 0;
  for (int i = 0; i < kSpectralBands; ++i) {
    z[i] += system[i][kUnknowns];
    largest = std::max(largest, std::abs(system[i][kUnknowns]));
  }
  for (int k = 0; k < 3; ++k) multipliers[k] += system[kSpectralBands + k][kUnknowns];
  return largest;
}

Spectrum Flat(double reflectance) {
  Spectrum flat;
  flat.fill(reflectance);
  return flat;
}

Spectrum AbsorptionOf(const Spectrum& reflectance) {
  Spectrum absorption;
  for (int i = 0; i < kSpectralBands; ++i) {
    const double r = std::clamp(reflectance[i], kLeastReflectance, 1.0);
    absorption[i] = (1 - r) * (1 - r) / (2 * r);
  }
  return absorption;
}

// The reflectance of an opaque layer of that K/S.
double ReflectanceOfAbsorption(double absorption) {
  return 1 + absorption - std::sqrt(absorption * absorption + 2 * absorption);
}

}  // namespace

XyzColor XyzOfReflectance(const Spectrum& reflectance) {
  static const Weights weights = XyzWeights();
  return {Dot(weights[0], reflectance), Dot(weights[1], reflectance), Dot(weights[2], reflectance)};
}

RgbComponents SrgbOfReflectance(const Spectrum& reflectance) {
  const Weights& weights = RgbWeights();
  return {ToComponent(Dot(weights[0], reflectance)), ToComponent(Dot(weights[1], reflectance)),
          ToComponent(Dot(weights[2], reflectance))};
}

Spectrum ReflectanceOfSrgb(RgbComponents color) {
  // The curve of tanh cannot reach 0 or 1; black and white are the flat curves themselves.
  if (color.red == 0 && color.green == 0 && color.blue == 0) return Flat(0);
  if (color.red == 255 && color.green == 255 && color.blue == 255) return Flat(1);
  const std::array<double, 3> target = {ToLinear(color.red), ToLinear(color.green),
                                        ToLinear(color.blue)};
  Spectrum z{};
  std::array<double, 3> multipliers{};
  constexpr int kMostSteps = 100;
  int steps = 0;
  while (NewtonStep(z, multipliers, target) > 1e-10 && ++steps < kMostSteps) continue;
  Spectrum rho;
  for (int i = 0; i < kSpectralBands; ++i) rho[i] = (std::tanh(z[i]) + 1) / 2;
  return rho;
}

MixingModel::MixingModel(const Palette& paints) {
  colors_.resize(static_cast<std::size_t>(paints.count()) + 1);
  absorption_.resize(colors_.size());
  for (int slot = 1; slot <= paints.count(); ++slot) {
    const auto s = static_cast<std::size_t>(slot);
    colors_[s] = GetRgb(paints[slot].color());
    absorption_[s] = AbsorptionOf(ReflectanceOfSrgb(colors_[s]));
  }
}

RgbComponents MixingModel::predict(std::span<const Portion> portions) const {
  if (portions.size() == 1) return colors_.at(static_cast<std::size_t>(portions[0].paint));
  double total = 0;
  for (const Portion& portion : portions) total += portion.parts;
  Spectrum reflectance{};
  for (const Portion& portion : portions) {
    const Spectrum& absorption = absorption_.at(static_cast<std::size_t>(portion.paint));
    const double share = portion.parts / total;
    for (int i = 0; i < kSpectralBands; ++i) reflectance[i] += share * absorption[i];
  }
  for (double& band : reflectance) band = ReflectanceOfAbsorption(band);
  return SrgbOfReflectance(reflectance);
}

RgbComponents PredictMix(std::span<const RgbComponents> colors, std::span<const int> parts) {
  Palette paints;
  std::vector<Portion> portions;
  for (std::size_t i = 0; i < colors.size(); ++i) {
    PaintRecord paint;
    paint.Red = static_cast<std::uint8_t>(colors[i].red);
    paint.Green = static_cast<std::uint8_t>(colors[i].green);
    paint.Blue = static_cast<std::uint8_t>(colors[i].blue);
    paints.append(paint);
    portions.push_back({static_cast<int>(i) + 1, parts[i]});
  }
  return MixingModel(paints).predict(portions);
}

}  // namespace tessaro
