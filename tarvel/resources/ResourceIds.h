// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ids of the table library's pictures and shapes (region resources). Every picture
// exists at scale 1 and 2, every shape at scale 1. Plain data, shared by the library and the
// generator that draws them (tools/artwork/table).

// The bank: a barrel, and the same barrel glittering for a moment when money goes in or out.
constexpr unsigned kBankBarrel = 1002;   // 60 x 49
constexpr unsigned kBankGlitter = 1007;  // 60 x 49
constexpr unsigned kBankShape = 1000;    // the barrel
constexpr unsigned kGlitterShape = 1001; // the barrel and its sparkles

// The flying coin, 16 x 16: face up, tilted, tilted further, edge-on; each frame's shape is
// an ellipse of full width and its own height.
constexpr unsigned kCoinFaceUp = 134;
constexpr unsigned kCoinTilted = 136;
constexpr unsigned kCoinSteep = 137;
constexpr unsigned kCoinEdgeOn = 138;
constexpr unsigned kCoinFaceUpShape = 144;
constexpr unsigned kCoinTiltedShape = 145;
constexpr unsigned kCoinSteepShape = 146;
constexpr unsigned kCoinEdgeOnShape = 147;

// The cloths of tables 3 to 5, tiled as brushes.
constexpr unsigned kClothGreen = 4201;
constexpr unsigned kClothBurgundy = 4202;
constexpr unsigned kClothBlue = 4203;

// The window backgrounds 1 to 6, tiled as brushes.
constexpr unsigned kBackgrounds[] = {1009, 155, 156, 252, 253, 254};

// The statistics window's close button, 70 x 25.
constexpr unsigned kOkButton = 1014;

// The icon of the settings sheet and the names dialog, 32 x 32.
constexpr unsigned kTableIcon = 1012;

// The program's own pictures, drawn and carried with the table's.
// The toolbar's strip, 510 x 15: six cells of 85 x 15, each lettered with its command.
constexpr unsigned kToolbarTexts = 128;
// The program's window icon, 32 x 32: the same drawing as the table icon.
constexpr unsigned kProgramIcon = 173;
// Marlink's: its toolbar strip, 609 x 15 (seven cells of 87 x 15), and its window icon, the
// table icon's drawing with the network's mark.
constexpr unsigned kNetToolbarTexts = 129;
constexpr unsigned kNetProgramIcon = 134;

// The money stack under a player's name, 68 x 60: a picture and its shape for every amount
// from `lowest` to `highest` in steps of 10.
struct MoneyStackArt {
    int lowest;
    int highest;
    unsigned picture;
    unsigned shape;
};

// Any amount without a stack of its own: nothing is seen.
constexpr MoneyStackArt kNoMoney = {0, 0, 3000, 5000};

constexpr MoneyStackArt kMoneyStacks[] = {
    {10, 10, 1015, 1028},     {20, 20, 3020, 5020},     {30, 30, 1016, 1029},
    {40, 40, 3040, 5040},     {50, 50, 1017, 1030},     {60, 60, 3060, 5060},
    {70, 70, 1018, 1031},     {80, 80, 3080, 5080},     {90, 90, 1019, 1039},
    {100, 100, 3100, 5100},   {110, 110, 1040, 1041},   {120, 120, 1020, 1032},
    {130, 130, 1042, 1048},   {140, 140, 3140, 5140},   {150, 150, 1043, 1049},
    {160, 160, 1021, 1033},   {170, 170, 1044, 1050},   {180, 180, 3180, 5180},
    {190, 190, 1045, 1051},   {200, 200, 1022, 1034},   {210, 210, 1046, 1052},
    {220, 220, 3220, 5220},   {230, 240, 1023, 1035},   {250, 260, 3260, 5260},
    {270, 280, 1024, 1036},   {290, 300, 3300, 5300},   {310, 320, 1025, 1037},
    {330, 340, 3340, 5340},   {350, 360, 1026, 1038},   {370, 390, 3380, 5380},
    {400, 400, 1055, 1054},   {410, 420, 3420, 5420},   {430, 460, 3460, 5460},
    {470, 500, 3500, 5500},   {510, 540, 3540, 5540},   {550, 580, 3580, 5580},
    {590, 620, 3620, 5620},   {630, 660, 3660, 5660},   {670, 700, 3700, 5700},
    {710, 740, 3740, 5740},   {750, 790, 3780, 5780},   {800, 800, 1047, 1053},
    {810, 820, 3820, 5820},   {830, 860, 3860, 5860},   {870, 900, 3900, 5900},
    {910, 940, 3940, 5940},   {950, 980, 3980, 5980},   {990, 1020, 4020, 6020},
    {1030, 1060, 4060, 6060}, {1070, 1130, 4100, 6100}, {1140, 1190, 4140, 6140},
    {1200, 1200, 4200, 6200},
};
