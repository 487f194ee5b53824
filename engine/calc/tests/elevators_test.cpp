// Elevator choice and sizing against values worked out by hand from the
// elevator equation (double precision, outside the engine) and against the
// textbook nozzle formula d = 9.6 (G^2 / dH)^(1/4).
#include "engine/calc/consumers/elevators.h"

#include <gtest/gtest.h>

#include <cmath>

namespace netcalc {
namespace {

// S of a heating system that asks for a throat of `throat` mm.
float resistanceForThroat(double throat)
{
    return static_cast<float>(std::pow(8.5 / throat, 4.0));
}

TEST(Elevators, NozzleDiameterRoundsToTenthsOfAMillimetre)
{
    struct Case {
        float mm;
        float expected;
    };
    for (const Case& c :
         {Case{6.84f, 6.8f}, Case{6.86f, 6.9f}, Case{6.8f, 6.8f}, Case{12.04f, 12.0f}, Case{0.0f, 0.0f}})
        EXPECT_NEAR(roundToTenthMillimetre(c.mm), c.expected, 1e-5f) << c.mm;
}

TEST(Elevators, NozzleOfAGivenThroat)
{
    // S, throat, u, G -> nozzle (mm, to 0.1) and loss (m), by hand from the elevator equation.
    struct Case {
        float S, throat, u, G, diameter, loss;
    };
    const Case cases[] = {
        {0.01f, 20, 2.2f, 5, 8.8f, 29.7226f},   {0.01f, 25, 2.2f, 5, 9.3f, 23.7717f},
        {0.001f, 35, 2.2f, 5, 15.5f, 3.0568f},  {0.05f, 15, 1.5f, 5, 7.6f, 52.7942f},
        {0.0001f, 59, 2.2f, 5, 26.9f, 0.3391f},
    };
    for (const Case& c : cases) {
        const Nozzle n = ELEV_SOPLO(c.S, c.throat, c.u, c.G);
        EXPECT_EQ(n.status, 0);
        EXPECT_NEAR(n.diameter, c.diameter, 1e-4f) << c.S << " " << c.throat;
        EXPECT_NEAR(n.loss, c.loss, c.loss * 1e-4f) << c.S << " " << c.throat;
        // The fitted equation and the textbook nozzle formula agree within 10 %.
        const float textbook = 9.6f * std::pow(c.G * c.G / n.loss, 0.25f);
        EXPECT_NEAR(n.diameter, textbook, 0.1f * textbook) << c.S << " " << c.throat;
    }
}

TEST(Elevators, NoRealRootIsReported)
{
    // u = -1 makes the quadratic degenerate: there is no elevator.
    EXPECT_EQ(ELEV_SOPLO(0.01f, 20, -1.0f, 5).status, kNoRealRoot);
    const Elevator e = ELEV_VYBOR(30, 5, -1.0f, 0.01f, 3);
    EXPECT_FALSE(e.done);
}

TEST(Elevators, RequiredThroat)
{
    EXPECT_NEAR(requiredThroatDiameter(0.01f), 26.8794f, 1e-3f);
    EXPECT_NEAR(requiredThroatDiameter(resistanceForThroat(22)), 22.0f, 1e-3f);
    EXPECT_GT(requiredThroatDiameter(0.0f), 59.0f); // no resistance: the largest
}

TEST(Elevators, StandardChoice)
{
    // available head, S, u, G, least nozzle -> number, nozzle, loss, excess-head flag
    struct Case {
        float dH, S, u, G, least;
        int16_t number;
        float nozzle, loss;
        bool excess;
    };
    const Case cases[] = {
        // dreq 26.9: throats 25 (23.77 m) and 30 (25.60 m): the 25 mm one
        {30, 0.01f, 2.2f, 5, 3, 3, 9.3f, 23.7717f, true},
        {20, 0.01f, 2.2f, 5, 3, 3, 9.3f, 23.7717f, false},
        // least nozzle above the one found: one number down
        {30, 0.01f, 2.2f, 5, 9.5f, 2, 8.8f, 29.7226f, true},
        // dreq exactly 59: 6 (1.156 m) or 7 (1.025 m), the smaller loss
        {5, resistanceForThroat(59), 2.2f, 5, 3, 7, 20.4f, 1.0251f, true},
        {5, resistanceForThroat(60), 2.2f, 5, 3, 7, 20.7f, 0.9550f, true},
        // dreq 12.7: elevator 1
        {600, 0.2f, 2.2f, 5, 3, 1, 4.2f, 548.7269f, true},
        // elevator 1 below the least nozzle: the least diameter, loss G^2 7071 / d^4
        {600, 0.2f, 2.2f, 5, 5, 1, 5.0f, 282.84f, true},
    };
    for (const Case& c : cases) {
        const Elevator e = ELEV_VYBOR(c.dH, c.G, c.u, c.S, c.least);
        EXPECT_TRUE(e.done);
        EXPECT_EQ(e.number, c.number) << c.S;
        EXPECT_NEAR(e.nozzleDiameter, c.nozzle, 1e-4f) << c.S;
        EXPECT_NEAR(e.loss, c.loss, c.loss * 2e-4f) << c.S;
        EXPECT_EQ(e.secondFlag, c.excess) << c.S;
    }
}

TEST(Elevators, SizedElevator)
{
    // d = 9.6 sqrt(G / sqrt(dH)): G 10, dH 16 -> 9.6 sqrt(2.5) = 15.179 mm, whose loss is the whole 16 m.
    Elevator e = ELEV_GORL(16, 10, 2.2f, resistanceForThroat(22), 2, 3);
    EXPECT_TRUE(e.done);
    EXPECT_NEAR(e.nozzleDiameter, 15.1789f, 1e-3f);
    EXPECT_NEAR(e.loss, 16.0f, 1e-3f);
    EXPECT_EQ(e.number, 2); // dreq 22: the 20 mm throat's number
    EXPECT_FALSE(e.secondFlag);

    // Least nozzle above the sized one: the least, loss (9.6 / 20)^4 x 100.
    e = ELEV_GORL(16, 10, 2.2f, 0.01f, 2, 20);
    EXPECT_NEAR(e.nozzleDiameter, 20.0f, 1e-6f);
    EXPECT_NEAR(e.loss, 5.3084f, 1e-3f);
    EXPECT_TRUE(e.secondFlag);

    // The throat numbers by the required diameter.
    struct Case {
        double throat;
        int16_t number;
    };
    for (const Case& c : {Case{19, 1}, Case{21, 2}, Case{26, 3}, Case{31, 4}, Case{36, 5}, Case{48, 6}, Case{60, 7}})
        EXPECT_EQ(ELEV_GORL(16, 10, 2.2f, resistanceForThroat(c.throat), 2, 3).number, c.number) << c.throat;

    // No available head: no elevator data, loss 0.
    e = ELEV_GORL(0, 10, 2.2f, 0.01f, 2, 3);
    EXPECT_FALSE(e.done);
    EXPECT_EQ(e.loss, 0.0f);
    EXPECT_FALSE(e.secondFlag);
}

} // namespace
} // namespace netcalc
