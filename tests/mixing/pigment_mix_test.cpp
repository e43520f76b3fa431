/*
 * Checks the prediction of paint mixes at three levels: the spectral tables, the reflectance curve
 * made from an sRGB colour, and the mix of several paints. Curves and single paints must give back
 * their colour exactly, so they are compared as packed 8-bit values. Mixes of catalogue paints
 * have no exact answer to compare with, so they are converted to CIELAB and held to bounds on hue,
 * chroma and lightness.
 */
#include "mixing/pigment_mix.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

#include "paints/catalogue.h"
#include "support/test_folders.h"

namespace tessaro {
namespace {

// Catalogue paints, their sRGB values as data/tessaropaint.csv lists them.
constexpr RgbComponents kPrimaryYellow{255, 203, 0};          // Golden 1530
constexpr RgbComponents kPrimaryCyan{6, 87, 134};             // Golden 1500
constexpr RgbComponents kCadmiumYellowLight{255, 237, 65};    // Golden 1120
constexpr RgbComponents kCeruleanBlue{0, 109, 154};           // Golden 1050
constexpr RgbComponents kYellowLight{243, 224, 8};            // FolkArt 918
constexpr RgbComponents kUltramarineBlue{59, 83, 147};        // FolkArt 484
constexpr RgbComponents kChristmasRed{143, 48, 46};           // FolkArt 958
constexpr RgbComponents kEngineRed{141, 55, 64};              // FolkArt 436
constexpr RgbComponents kPyrroleRed{185, 47, 52};             // Golden 1277
constexpr RgbComponents kPyrroleRedLight{205, 60, 53};        // Golden 1279
constexpr RgbComponents kPermanentGreenLight{0, 120, 71};     // Golden 1250
constexpr RgbComponents kWickerWhite{199, 194, 190};          // FolkArt 901
constexpr RgbComponents kTitaniumWhite{197, 195, 183};        // FolkArt 480
constexpr RgbComponents kGoldenTitaniumWhite{250, 250, 247};  // Golden 1380
constexpr RgbComponents kAppleBarrelWhite{236, 236, 236};     // Apple Barrel 20503
constexpr RgbComponents kPureBlack{11, 10, 8};                // FolkArt 479
constexpr RgbComponents kAppleBarrelBlack{1, 1, 1};           // Apple Barrel 20504
constexpr RgbComponents kMarsBlack{61, 60, 60};               // Golden 1200
constexpr RgbComponents kCarbonBlack{61, 61, 61};             // Golden 1040
constexpr RgbComponents kZincWhite{242, 243, 242};            // Golden 1415

// CIELAB under D65 from the sRGB definition, written out here apart from the program's
// conversion (which works relative to D50 through Little CMS).
struct Lab {
  // L is the lightness from 0 to 100; a runs from green to red and b from blue to yellow. Chroma
  // is the distance from the grey axis.
  double L, a, b;
  double chroma() const { return std::hypot(a, b); }
  // The angle in degrees, brought from atan2's range of -180 to 180 into 0 to 360: a = b = -10
  // gives -135 and so 225. Close to the grey axis the angle says little, so the tests of neutral
  // mixes don't use it.
  double hue() const {
    const double degrees = std::atan2(b, a) * 180 / std::numbers::pi;
    return degrees < 0 ? degrees + 360 : degrees;
  }
};

// Undoes the sRGB transfer curve, goes to XYZ relative to the white point and then to CIELAB.
// White has y = 0.2126 + 0.7152 + 0.0722 = 1, so f is 1 and L is 100; black has f = 16/116, so L
// is 0.
Lab ToLab(RgbComponents c) {
  const auto linear = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  const double r = linear(c.red), g = linear(c.green), b = linear(c.blue);
  const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
  const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
  const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
  // Small values take a straight line in place of the cube root. The two branches meet at
  // 216/24389, where both give 6/29, so the result has no jump there.
  const auto f = [](double t) {
    return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
  };
  return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

// Takes the shorter way round the circle, for hues in 0 to 360: 350 and 10 differ by 340 one way
// and 20 the other, so the result is 20. Without this, reds on either side of 0 would seem far
// apart.
double HueDistance(double first, double second) {
  const double d = std::abs(first - second);
  return std::min(d, 360 - d);
}

// The CIELAB colour of the mix of two paints in those parts.
Lab MixLab(RgbComponents first, RgbComponents second, int secondParts = 1) {
  // The first paint has one part and the second secondParts, so a larger number moves the mix
  // towards the second paint.
  const RgbComponents colors[] = {first, second};
  const int parts[] = {1, secondParts};
  return ToLab(PredictMix(colors, parts));
}

// Packs the three components into one value, so that a single comparison covers all of them.
ColorValue Value(RgbComponents c) { return RGB(c.red, c.green, c.blue); }

TEST(SpectralTables, WeighAWhiteSurfaceAsTheD65WhitePoint) {
  // Declared without a value, the curve must be filled before use. A reflectance of 1 in every
  // band returns all the light, so the result is the light source's own white.
  Spectrum white;
  white.fill(1);
  const XyzColor xyz = XyzOfReflectance(white);
  // D65's white point of the 2° observer: x 0.31271, y 0.32902, that is X 0.95047, Z 1.08883.
  EXPECT_DOUBLE_EQ(xyz.Y, 1);
  EXPECT_NEAR(xyz.X, 0.95047, 0.002);
  EXPECT_NEAR(xyz.Z, 1.08883, 0.002);
  EXPECT_EQ(Value(SrgbOfReflectance(white)), kWhite);
  // The braces set every band to 0, a surface that returns no light.
  Spectrum black{};
  EXPECT_EQ(Value(SrgbOfReflectance(black)), kBlack);
  // The colour matching functions are normalised so that the equal-energy spectrum has
  // X = Y = Z, the white point x = y = 1/3.
  const double x = std::accumulate(kXBar.begin(), kXBar.end(), 0.0);
  const double y = std::accumulate(kYBar.begin(), kYBar.end(), 0.0);
  const double z = std::accumulate(kZBar.begin(), kZBar.end(), 0.0);
  EXPECT_NEAR(x / (x + y + z), 1.0 / 3, 0.001);
  EXPECT_NEAR(y / (x + y + z), 1.0 / 3, 0.001);
  // D65 tables are scaled to 100 at 560 nm by definition. The index finds that entry only if 560
  // lies on the grid of wavelengths, so this also ties the table to its first wavelength and step.
  EXPECT_DOUBLE_EQ(kD65[(560 - kFirstWavelength) / kWavelengthStep], 100);
}

TEST(ReflectanceOfSrgb, GivesEveryCataloguePaintAPhysicalCurveOfExactlyItsColour) {
  ProgramData data;
  ASSERT_TRUE(LoadMasterColors(testing::SourceFolder() / "data" / "tessaropaint.csv", data).ok());
  // Makes sure that the loop below runs over a real catalogue, since it would pass without
  // checking anything on an empty one.
  ASSERT_GT(data.MasterColors.count(), 1000);
  for (int i = 1; i <= data.MasterColors.count(); ++i) {
    const RgbComponents color = GetRgb(data.MasterColors[i].color());
    const Spectrum curve = ReflectanceOfSrgb(color);
    // A surface reflects between none and all of the light in each band. The assertion ends the
    // test at the first curve outside that range and prints the paint's slot.
    for (double band : curve) {
      ASSERT_GE(band, 0) << i;
      ASSERT_LE(band, 1) << i;
    }
    ASSERT_EQ(Value(SrgbOfReflectance(curve)), Value(color)) << data.MasterColors[i].ColorName;
  }
  // Corners of the sRGB cube and a colour next to one, where a curve kept within 0 to 1 has the
  // least room to reach the colour.
  for (const RgbComponents color :
       {RgbComponents{0, 0, 0}, RgbComponents{255, 255, 255}, RgbComponents{255, 0, 0},
        RgbComponents{0, 0, 255}, RgbComponents{1, 254, 1}}) {
    EXPECT_EQ(Value(SrgbOfReflectance(ReflectanceOfSrgb(color))), Value(color));
  }
}

TEST(PredictMix, YellowAndBlueMakeGreen) {
  const struct {
    RgbComponents yellow, blue;
  } cases[] = {
      {kPrimaryYellow, kPrimaryCyan},
      {kCadmiumYellowLight, kCeruleanBlue},
      {kYellowLight, kUltramarineBlue},
  };
  for (const auto& c : cases) {
    const Lab mix = MixLab(c.yellow, c.blue);
    // In CIELAB yellow lies near 90 degrees, green near 180 and blue near 270, so 120 to 200 takes
    // in the greens. The chroma bound rules out a mix that has the right angle but is nearly grey.
    EXPECT_GT(mix.hue(), 120);
    EXPECT_LT(mix.hue(), 200);
    EXPECT_GT(mix.chroma(), 15);
  }
}

TEST(PredictMix, RedAndWhiteMakeALighterRedOfTheSameHue) {
  const struct {
    RgbComponents red, white;
  } cases[] = {
      {kChristmasRed, kWickerWhite},
      {kEngineRed, kTitaniumWhite},
      {kPyrroleRed, kWickerWhite},
  };
  for (const auto& c : cases) {
    // Each proportion is compared with the pure red, not with the other one.
    for (const int whiteParts : {1, 3}) {
      const Lab red = ToLab(c.red);
      const Lab mix = MixLab(c.red, c.white, whiteParts);
      EXPECT_GT(mix.L, red.L + 3);
      EXPECT_LT(HueDistance(mix.hue(), red.hue()), 15);
    }
  }
}

// Neutral paints: a black of a warm cast (FolkArt Pure Black) gives a warm grey, as it should.
TEST(PredictMix, BlackAndWhiteMakeANeutralGrey) {
  // The components of each of these paints differ by at most 3, so any clear cast in the mix would
  // come from the prediction. The mix must also lie strictly between its paints in lightness, even
  // at 1:5.
  const struct {
    RgbComponents black, white;
  } cases[] = {
      {kCarbonBlack, kZincWhite},
      {kAppleBarrelBlack, kAppleBarrelWhite},
      {kMarsBlack, kGoldenTitaniumWhite},
  };
  for (const auto& c : cases) {
    for (const int whiteParts : {1, 5}) {
      const Lab mix = MixLab(c.black, c.white, whiteParts);
      EXPECT_LT(std::abs(mix.a), 3);
      EXPECT_LT(std::abs(mix.b), 3);
      EXPECT_GT(mix.L, ToLab(c.black).L + 1);
      EXPECT_LT(mix.L, ToLab(c.white).L - 1);
    }
  }
}

TEST(PredictMix, ComplementariesMakeADarkNearNeutral) {
  const struct {
    RgbComponents red, green;
  } cases[] = {
      {kPyrroleRed, kPermanentGreenLight},
      {kPyrroleRedLight, kPermanentGreenLight},
      {kChristmasRed, kPermanentGreenLight},
  };
  for (const auto& c : cases) {
    const Lab red = ToLab(c.red);
    const Lab green = ToLab(c.green);
    const Lab mix = MixLab(c.red, c.green);
    // The mix must lose most of its colour: with paints of chroma 60 and 45 it has to stay below
    // 15. Its lightness only has to be below that of the lighter paint.
    EXPECT_LT(mix.chroma(), std::min(red.chroma(), green.chroma()) / 3);
    EXPECT_LT(mix.L, std::max(red.L, green.L));
  }
}

TEST(MixingModel, AMixOfOnePaintIsThatPaintAndPartsCountOnlyAsShares) {
  Palette paints;
  for (const RgbComponents c : {kPrimaryYellow, kPrimaryCyan, kPureBlack, kWickerWhite}) {
    // The fields are filled by position, and the order of appending gives the slots used below: 1
    // yellow, 2 blue, 3 black, 4 white.
    paints.append({static_cast<std::uint8_t>(c.red),
                   static_cast<std::uint8_t>(c.green),
                   static_cast<std::uint8_t>(c.blue),
                   "Maker",
                   "1",
                   "Paint",
                   0,
                   {}});
  }
  const MixingModel model(paints);
  for (int slot = 1; slot <= paints.count(); ++slot) {
    const Portion alone[] = {{slot, 1}};
    const Portion three[] = {{slot, 3}};
    EXPECT_EQ(Value(model.predict(alone)), paints[slot].color());
    EXPECT_EQ(Value(model.predict(three)), paints[slot].color());
  }
  // The pairs cover doubled parts, swapped order and both at once. In the third, 2:1 and 4:2 with
  // the paints swapped both give slot 1 two thirds and slot 3 one third.
  const struct {
    std::vector<Portion> first, second;
  } sameMixes[] = {
      {{{1, 1}, {2, 1}}, {{1, 2}, {2, 2}}},
      {{{1, 1}, {2, 1}}, {{2, 1}, {1, 1}}},
      {{{1, 2}, {3, 1}}, {{3, 2}, {1, 4}}},
      {{{1, 1}, {2, 2}, {4, 3}}, {{1, 2}, {2, 4}, {4, 6}}},
  };
  for (const auto& c : sameMixes)
    EXPECT_EQ(Value(model.predict(c.first)), Value(model.predict(c.second)));
  // The same model, or another built from the same paints, predicts the same again.
  const Portion mix[] = {{1, 2}, {2, 1}};
  const ColorValue once = Value(model.predict(mix));
  EXPECT_EQ(Value(model.predict(mix)), once);
  EXPECT_EQ(Value(MixingModel(paints).predict(mix)), once);
  // More of a paint moves the mix towards it.
  const Portion lighter[] = {{3, 1}, {4, 2}};
  const Portion darker[] = {{3, 2}, {4, 1}};
  EXPECT_GT(ToLab(model.predict(lighter)).L, ToLab(model.predict(darker)).L);
}

}  // namespace
}  // namespace tessaro
