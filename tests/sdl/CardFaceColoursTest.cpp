// The card faces stay apart for every viewer: each pair of the nine faces (numbers 1 to 6, the
// M, line and golden blocks) differs by at least CIEDE2000 20 under normal vision and under
// deutan, protan and tritan simulation, and by CIE L* in the game's gray-out, measured on the
// committed block sheet. Beneath it, the colour difference against Sharma, Wu and Dalal's
// published test pairs and the simulation matrices' neutral axis.
#include "CardFaceSample.h"
#include "engine/formats/SpriteAtlas.h"
#include "support/CieLab.h"
#include "support/ColourVision.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using testsupport::CieLab;
using testsupport::ColourVision;
using testsupport::LinearRgb;
using testsupport::Vision;

const std::filesystem::path kBlockSheet =
    std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "res" /
    "block.plist";

// Least CIEDE2000 between two faces for any viewer, and least L* step between two faces in gray.
constexpr double kLeastDifference = 20.0;
constexpr double kLeastGrayStep = 7.0;

struct SharmaPair {
    CieLab first;
    CieLab second;
    double difference;
};

// Pairs from the test data of Sharma, Wu and Dalal (2005), chosen to cover the formula's
// traps: the hue mean across 0/360 degrees, the hue difference near 180 degrees, the rotation
// term in the blues, neutral colours and large differences.
const SharmaPair kSharmaPairs[] = {
    {{50.0, 2.6772, -79.7751}, {50.0, 0.0, -82.7485}, 2.0425},
    {{50.0, 3.1571, -77.2803}, {50.0, 0.0, -82.7485}, 2.8615},
    {{50.0, 0.0, 0.0}, {50.0, -1.0, 2.0}, 2.3669},
    {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0009}, 7.1792},
    {{50.0, 2.49, -0.001}, {50.0, -2.49, 0.0011}, 7.2195},
    {{50.0, -0.001, 2.49}, {50.0, 0.0011, -2.49}, 4.7461},
    {{50.0, 2.5, 0.0}, {50.0, 0.0, -2.5}, 4.3065},
    {{50.0, 2.5, 0.0}, {73.0, 25.0, -18.0}, 27.1492},
    {{50.0, 2.5, 0.0}, {61.0, -5.0, 29.0}, 22.8977},
    {{50.0, 2.5, 0.0}, {56.0, -27.0, -3.0}, 31.9030},
    {{50.0, 2.5, 0.0}, {58.0, 24.0, 15.0}, 19.4535},
    {{50.0, 2.5, 0.0}, {50.0, 3.1736, 0.5854}, 1.0000},
    {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    {{22.7233, 20.0904, -46.6940}, {23.0331, 14.9730, -42.5619}, 2.0373},
    {{90.8027, -2.0831, 1.4410}, {91.1528, -1.6435, 0.0447}, 1.4441},
    {{6.7747, -0.2908, -2.4247}, {5.8714, -0.0985, -2.2286}, 0.6377},
    {{2.0776, 0.0795, -1.1350}, {0.9033, -0.0636, -0.5514}, 0.9082},
};

TEST(CieLabTest, DifferenceMatchesThePublishedPairsInBothOrders) {
    for (const SharmaPair& pair : kSharmaPairs) {
        SCOPED_TRACE(testing::Message()
                     << "L* " << pair.first.lightness << " a* " << pair.first.a << " b* "
                     << pair.first.b << " against L* " << pair.second.lightness << " a* "
                     << pair.second.a << " b* " << pair.second.b);
        EXPECT_NEAR(CieLab::difference(pair.first, pair.second), pair.difference, 5e-5);
        EXPECT_NEAR(CieLab::difference(pair.second, pair.first), pair.difference, 5e-5);
    }
}

TEST(CieLabTest, SrgbPrimariesAndWhiteLandWhereTheStandardPutsThem) {
    const CieLab white = CieLab::fromLinearRgb({1.0, 1.0, 1.0});
    EXPECT_NEAR(white.lightness, 100.0, 1e-3);
    EXPECT_NEAR(white.a, 0.0, 1e-2);
    EXPECT_NEAR(white.b, 0.0, 1e-2);
    // sRGB red is L* 53.24, a* 80.09, b* 67.20 (D65).
    const CieLab red = CieLab::fromLinearRgb({1.0, 0.0, 0.0});
    EXPECT_NEAR(red.lightness, 53.24, 0.02);
    EXPECT_NEAR(red.a, 80.09, 0.05);
    EXPECT_NEAR(red.b, 67.20, 0.05);
    EXPECT_NEAR(CieLab::encodedFromLinear(CieLab::linearFromEncoded(128.0)), 128.0, 1e-9);
}

TEST(ColourVisionTest, GraysLookTheSameToEveryViewer) {
    // Each published matrix keeps the neutral axis: a row of typing slips shows here.
    for (const Vision vision : ColourVision::kAll) {
        SCOPED_TRACE(ColourVision::name(vision));
        for (const double level : {0.05, 0.5, 1.0}) {
            const LinearRgb seen = ColourVision::simulate({level, level, level}, vision);
            for (const double channel : seen) {
                EXPECT_NEAR(channel, level, 2e-6);
            }
        }
    }
}

TEST(ColourVisionTest, EachDeficiencyLosesItsOwnConfusion) {
    // Red against green is lost to deutans and protans but not to tritans; blue against a
    // green of the same lightness is lost to tritans more than to the others.
    const auto seenDifference = [](const LinearRgb& first, const LinearRgb& second, Vision vision) {
        return CieLab::difference(CieLab::fromLinearRgb(ColourVision::simulate(first, vision)),
                                  CieLab::fromLinearRgb(ColourVision::simulate(second, vision)));
    };
    const LinearRgb red = {0.40, 0.05, 0.02};
    const LinearRgb green = {0.10, 0.15, 0.02};
    const double normal = seenDifference(red, green, Vision::Normal);
    EXPECT_LT(seenDifference(red, green, Vision::Deutan), normal / 3.0);
    EXPECT_LT(seenDifference(red, green, Vision::Protan), normal / 2.0);
    EXPECT_GT(seenDifference(red, green, Vision::Tritan), normal / 2.0);
    const LinearRgb blue = {0.02, 0.10, 0.60};
    const LinearRgb teal = {0.02, 0.20, 0.20};
    EXPECT_LT(seenDifference(blue, teal, Vision::Tritan),
              seenDifference(blue, teal, Vision::Deutan));
}

struct Face {
    std::string name;
    sdltest::CardFaceSample sample;
};

class CardFaceColoursTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream file(kBlockSheet);
        std::stringstream text;
        text << file.rdbuf();
        const std::optional<engine::SpriteAtlas> atlas =
            engine::SpriteAtlas::parse(text.str(), kBlockSheet.string());
        ASSERT_TRUE(atlas.has_value()) << kBlockSheet;
        SDL_Surface* decoded = IMG_Load(atlas->getTexturePath().c_str());
        ASSERT_NE(decoded, nullptr) << atlas->getTexturePath() << ": " << IMG_GetError();
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(decoded);
        ASSERT_NE(rgba, nullptr);
        faces = new std::vector<Face>();
        for (const char* number : {"1", "2", "3", "4", "5", "6", "7", "8", "9"}) {
            const std::string frameName = std::string("Block-Front-") + number + ".png";
            const engine::SpriteAtlas::Frame* frame = atlas->findFrame(frameName);
            ASSERT_NE(frame, nullptr) << frameName;
            ASSERT_FALSE(frame->rotated) << frameName;
            faces->push_back(
                {faceName(number),
                 sdltest::CardFaceSample(static_cast<const uint8_t*>(rgba->pixels), rgba->pitch,
                                         static_cast<int>(frame->rect.origin.x),
                                         static_cast<int>(frame->rect.origin.y))});
        }
        SDL_FreeSurface(rgba);
    }

    static void TearDownTestSuite() {
        delete faces;
        faces = nullptr;
    }

    void SetUp() override { ASSERT_TRUE(faces != nullptr && faces->size() == 9u); }

    static std::string faceName(const std::string& number) {
        if (number == "7") {
            return "M block";
        }
        if (number == "8") {
            return "line block";
        }
        return number == "9" ? "golden block" : "card " + number;
    }

    static CieLab seen(const Face& face, Vision vision) {
        return CieLab::fromLinearRgb(ColourVision::simulate(face.sample.fill(), vision));
    }

    static std::vector<Face>* faces;
};

std::vector<Face>* CardFaceColoursTest::faces = nullptr;

TEST_F(CardFaceColoursTest, EachFaceIsMostlyItsFill) {
    // The representative colour speaks for a large part of each face, not for a few pixels.
    for (const Face& face : *faces) {
        EXPECT_GT(face.sample.fillShare(), 0.35) << face.name;
    }
}

TEST_F(CardFaceColoursTest, EveryPairOfFacesDiffersForEveryViewer) {
    for (const Vision vision : ColourVision::kAll) {
        for (std::size_t i = 0; i < faces->size(); ++i) {
            for (std::size_t j = i + 1; j < faces->size(); ++j) {
                const Face& first = (*faces)[i];
                const Face& second = (*faces)[j];
                const double difference =
                    CieLab::difference(seen(first, vision), seen(second, vision));
                EXPECT_GE(difference, kLeastDifference)
                    << first.name << " and " << second.name << " differ by only CIEDE2000 "
                    << difference << " in " << ColourVision::name(vision) << " vision";
            }
        }
    }
}

TEST_F(CardFaceColoursTest, EveryPairOfFacesDiffersInLightnessInGray) {
    for (std::size_t i = 0; i < faces->size(); ++i) {
        for (std::size_t j = i + 1; j < faces->size(); ++j) {
            const Face& first = (*faces)[i];
            const Face& second = (*faces)[j];
            const double step =
                std::fabs(first.sample.grayLightness() - second.sample.grayLightness());
            EXPECT_GE(step, kLeastGrayStep)
                << first.name << " (L* " << first.sample.grayLightness() << ") and " << second.name
                << " (L* " << second.sample.grayLightness() << ") are too close in the gray-out";
        }
    }
}

} // namespace
