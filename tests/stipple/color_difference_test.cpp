#include "stipple/color_difference.h"

#include <gtest/gtest.h>
#include <lcms2.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

namespace tessaro {
namespace {

// The 34 test pairs of Sharma, Wu and Dalal, "The CIEDE2000 color-difference formula:
// implementation notes, supplementary test data, and mathematical observations" (2005), with
// their published differences to four decimals. Pairs 9 to 15 sit at the hue discontinuities
// where a careless mean hue or hue difference goes wrong.
struct SharmaPair {
  LabColor first;
  LabColor second;
  // Rounded to four decimals, so a correct result may lie up to 0.00005 away, which is the
  // tolerance used where it is compared.
  double deltaE;
};

// Keep the published order, because a failure names a pair by its position counted from 1. From
// pair 10 to pair 11 one component moves by only 0.0001, yet the difference jumps from 7.1792 to
// 7.2195, because the mean hue flips to the opposite side.
constexpr SharmaPair kSharmaPairs[] = {
    {{50.0000, 2.6772, -79.7751}, {50.0000, 0.0000, -82.7485}, 2.0425},
    {{50.0000, 3.1571, -77.2803}, {50.0000, 0.0000, -82.7485}, 2.8615},
    {{50.0000, 2.8361, -74.0200}, {50.0000, 0.0000, -82.7485}, 3.4412},
    {{50.0000, -1.3802, -84.2814}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -1.1848, -84.8006}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, -0.9009, -85.5211}, {50.0000, 0.0000, -82.7485}, 1.0000},
    {{50.0000, 0.0000, 0.0000}, {50.0000, -1.0000, 2.0000}, 2.3669},
    {{50.0000, -1.0000, 2.0000}, {50.0000, 0.0000, 0.0000}, 2.3669},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0009}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0010}, 7.1792},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0011}, 7.2195},
    {{50.0000, 2.4900, -0.0010}, {50.0000, -2.4900, 0.0012}, 7.2195},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0009, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0010, -2.4900}, 4.8045},
    {{50.0000, -0.0010, 2.4900}, {50.0000, 0.0011, -2.4900}, 4.7461},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 0.0000, -2.5000}, 4.3065},
    {{50.0000, 2.5000, 0.0000}, {73.0000, 25.0000, -18.0000}, 27.1492},
    {{50.0000, 2.5000, 0.0000}, {61.0000, -5.0000, 29.0000}, 22.8977},
    {{50.0000, 2.5000, 0.0000}, {56.0000, -27.0000, -3.0000}, 31.9030},
    {{50.0000, 2.5000, 0.0000}, {58.0000, 24.0000, 15.0000}, 19.4535},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.1736, 0.5854}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2972, 0.0000}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 1.8634, 0.5757}, 1.0000},
    {{50.0000, 2.5000, 0.0000}, {50.0000, 3.2592, 0.3350}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{63.0109, -31.0961, -5.8663}, {62.8187, -29.7946, -4.0864}, 1.2630},
    {{61.2901, 3.7196, -5.3901}, {61.4292, 2.2480, -4.9620}, 1.8731},
    {{35.0831, -44.1164, 3.7933}, {35.0232, -40.0716, 1.5901}, 1.8645},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{36.4612, 47.8580, 18.3852}, {36.2715, 50.5065, 21.2231}, 1.4146},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{90.9257, -0.5406, -0.9208}, {88.6381, -0.8985, -0.7239}, 1.5381},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(DeltaE2000, MatchesThePublishedTestPairsBothWays) {
  for (std::size_t i = 0; i < std::size(kSharmaPairs); ++i) {
    const SharmaPair& pair = kSharmaPairs[i];
    SCOPED_TRACE(testing::Message() << "pair " << i + 1);
    EXPECT_NEAR(DeltaE2000(pair.first, pair.second), pair.deltaE, 0.00005);
    // The hue difference changes sign when the colours are swapped, so a mistake in wrapping it
    // round 360 degrees may show in one order only.
    EXPECT_NEAR(DeltaE2000(pair.second, pair.first), pair.deltaE, 0.00005);
  }
}

// Little CMS's own CIEDE2000, which the program's must equal to the last bit: the searches and
// the reduction compare these values exactly.
double LittleCmsDeltaE2000(const LabColor& first, const LabColor& second) {
  const cmsCIELab one{first.L, first.a, first.b};
  const cmsCIELab two{second.L, second.a, second.b};
  // The three ones are the weights of lightness, chroma and hue. Other weights would scale the
  // terms and break the bit equality with DeltaE2000.
  return cmsCIE2000DeltaE(&one, &two, 1.0, 1.0, 1.0);
}

TEST(DeltaE2000, GivesTheSameDoubleAsLittleCms) {
  // The fixed seed makes a failing pair come back on the next run. The standard leaves the
  // distributions' arithmetic to the library, so another standard library may draw other colours.
  std::mt19937 random(2000);
  std::uniform_real_distribution<double> lightness(0, 100);
  std::uniform_real_distribution<double> axis(-128, 128);
  std::uniform_real_distribution<double> near(-3, 3);
  // Greys, where the hue is undefined, hue differences across 0 and 180 degrees, twins.
  std::vector<std::pair<LabColor, LabColor>> pairs = {
      {{50, 0, 0}, {60, 0, 0}},          {{50, 0, 0}, {50, 10, 0}},
      {{50, 5, -0.001}, {50, 5, 0.001}}, {{50, -5, 0.001}, {50, -5, -0.001}},
      {{50, 30, 20}, {50, -30, -20}},    {{0, 0, 0}, {100, 0, 0}},
      {{40, 12, 34}, {40, 12, 34}},
  };
  for (const auto& pair : kSharmaPairs) pairs.push_back({pair.first, pair.second});
  for (int i = 0; i < 200000; ++i) {
    const LabColor first{lightness(random), axis(random), axis(random)};
    // Even turns take an unrelated second colour, odd turns one within 3 of the first on each
    // axis, where small differences are tested. The lightness of such a neighbour may fall a
    // little below 0 or above 100, and both functions must agree there too.
    const LabColor second = i % 2 == 0 ? LabColor{lightness(random), axis(random), axis(random)}
                                       : LabColor{first.L + near(random), first.a + near(random),
                                                  first.b + near(random)};
    pairs.push_back({first, second});
  }
  for (int i = 0; i < 20000; ++i) {
    // Near-neutral colours, where a' and the hue change fastest.
    const LabColor first{lightness(random), near(random), near(random)};
    pairs.push_back({first, {lightness(random), near(random), near(random)}});
  }
  for (const auto& [first, second] : pairs) {
    // Compares the doubles without a tolerance. ASSERT rather than EXPECT ends the test at the
    // first mismatch, so a broken formula prints one pair and not up to 220041 of them.
    ASSERT_EQ(DeltaE2000(first, second), LittleCmsDeltaE2000(first, second))
        << first.L << " " << first.a << " " << first.b << " / " << second.L << " " << second.a
        << " " << second.b;
  }
}

TEST(DeltaE2000, IsZeroForEqualColours) {
  // Equal colours cancel in the lightness, chroma and hue differences alike, so the result is
  // exactly zero and needs no tolerance.
  EXPECT_EQ(DeltaE2000({50, 20, -30}, {50, 20, -30}), 0.0);
}

// CIELAB of sRGB colours under the D50 white of colour management (Bradford adaptation), as
// published in Lindbloom's colour calculator, to two decimals.
TEST(SrgbToLab, ConvertsPrimariesAndGreysAsPublished) {
  const struct {
    RgbComponents rgb;
    LabColor lab;
  } cases[] = {
      {{255, 255, 255}, {100.00, 0.00, 0.00}}, {{0, 0, 0}, {0.00, 0.00, 0.00}},
      {{255, 0, 0}, {54.29, 80.80, 69.89}},    {{0, 255, 0}, {87.82, -79.27, 80.99}},
      {{0, 0, 255}, {29.57, 68.29, -112.03}},  {{128, 128, 128}, {53.59, 0.00, 0.00}},
      {{255, 255, 0}, {97.61, -15.75, 93.39}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue);
    const LabColor lab = SrgbToLab(c.rgb);
    // Rounding the published figures to two decimals already costs up to 0.005. The rest of the
    // 0.02 leaves room for slightly different digits in the white point or the matrix.
    EXPECT_NEAR(lab.L, c.lab.L, 0.02);
    EXPECT_NEAR(lab.a, c.lab.a, 0.02);
    EXPECT_NEAR(lab.b, c.lab.b, 0.02);
  }
}

// CIELAB of an sRGB colour written out from the definitions, apart from Little CMS: the sRGB
// curve (IEC 61966-2-1), Lindbloom's published sRGB to XYZ matrix adapted to D50 by Bradford,
// and CIELAB's cube-root law relative to the white that matrix gives sRGB white.
LabColor LabByDefinition(RgbComponents rgb) {
  const auto linear = [](int component) {
    const double v = component / 255.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  constexpr double kToXyz[3][3] = {{0.4360747, 0.3850649, 0.1430804},
                                   {0.2225045, 0.7168786, 0.0606169},
                                   {0.0139322, 0.0971045, 0.7141733}};
  const double rgbLinear[3] = {linear(rgb.red), linear(rgb.green), linear(rgb.blue)};
  double f[3];
  for (int row = 0; row < 3; ++row) {
    double xyz = 0;
    double white = 0;
    for (int column = 0; column < 3; ++column) {
      xyz += kToXyz[row][column] * rgbLinear[column];
      white += kToXyz[row][column];
    }
    const double t = xyz / white;
    constexpr double kEpsilon = 216.0 / 24389.0;
    constexpr double kKappa = 24389.0 / 27.0;
    f[row] = t > kEpsilon ? std::cbrt(t) : (kKappa * t + 16) / 116;
  }
  return {116 * f[1] - 16, 500 * (f[0] - f[1]), 200 * (f[1] - f[2])};
}

TEST(SrgbToLab, ManyAtOnceConvertLikeOneAtATimeAndOutsideIsWhite) {
  std::vector<ColorValue> colors;
  for (int i = 0; i < 9000; ++i) colors.push_back(RGB(i % 256, (i * 7) % 256, (i * 13) % 256));
  colors.push_back(kOutsideCanvas);
  std::vector<LabColor> lab(colors.size());
  SrgbToLab(colors, lab);
  for (std::size_t i = 0; i < colors.size(); i += 997) {
    const LabColor one = SrgbToLab(colors[i]);
    EXPECT_EQ(lab[i].L, one.L);
    EXPECT_EQ(lab[i].a, one.a);
    EXPECT_EQ(lab[i].b, one.b);
  }
  // Every one, across the chunks the conversion works in, as the definitions give it.
  for (std::size_t i = 0; i + 1 < colors.size(); ++i) {
    const LabColor expected = LabByDefinition(GetRgb(colors[i]));
    ASSERT_NEAR(lab[i].L, expected.L, 0.02) << "colour " << i;
    ASSERT_NEAR(lab[i].a, expected.a, 0.02) << "colour " << i;
    ASSERT_NEAR(lab[i].b, expected.b, 0.02) << "colour " << i;
  }
  EXPECT_NEAR(lab.back().L, 100.0, 0.01);
  EXPECT_NEAR(lab.back().a, 0.0, 0.01);
}

}  // namespace
}  // namespace tessaro
