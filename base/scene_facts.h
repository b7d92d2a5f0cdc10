// Facts about the desk scene that the generators, the drawer, the sound and the
// tests share: the resource pack's entry names and where the candle stands.
#pragma once

// ---- the resource pack's entries, in the order the pack stores them ----------

constexpr const char PACK_SPARKLE[] = "SPARKLE.JPG";
constexpr const char PACK_SKULL_SILHOUETTE[] = "scull.tga";
constexpr const char PACK_SMOKE[] = "smoke.tga";
constexpr const char PACK_FONT[] = "texture/font.tga";
constexpr const char PACK_SCENE[] = "out.3db";
constexpr const char PACK_BIRD1[] = "_bird1.wav";
constexpr const char PACK_BIRD3[] = "_bird3.wav";
constexpr const char PACK_NIGHT_LOOP[] = "_loop.wav";
constexpr const char PACK_THUNDER1[] = "_th1.wav";
constexpr const char PACK_THUNDER2[] = "_th2.wav";
constexpr const char PACK_FOREST[] = "forest.tga";
constexpr const char PACK_MOON[] = "moon.jpg";
constexpr const char PACK_BLACK_GLASS[] = "black.jpg";
constexpr const char PACK_BLUE_GEM[] = "blue_e.jpg";
constexpr const char PACK_BOOK_PAGES[] = "book_i.jpg";
constexpr const char PACK_BOOK1[] = "book1.jpg";
constexpr const char PACK_BOOK2[] = "book2.jpg";
constexpr const char PACK_BRONZE[] = "brnz.jpg";
constexpr const char PACK_BUBBLE[] = "BUBBLE.JPG";
constexpr const char PACK_BRASS[] = "calip.jpg";
constexpr const char PACK_WAX[] = "candle_e.jpg";
constexpr const char PACK_COPPER[] = "copr.jpg";
constexpr const char PACK_FLARE[] = "FLARE.JPG";
constexpr const char PACK_STEEL[] = "gray_e.jpg";
constexpr const char PACK_OLD_WOOD[] = "oldwood.jpg";
constexpr const char PACK_FEATHER[] = "pero.jpg";
constexpr const char PACK_RED_GEM[] = "red_e.jpg";
constexpr const char PACK_BONE[] = "skull.jpg";
constexpr const char PACK_CAULDRON_IRON[] = "yell_e.jpg";
constexpr const char PACK_FOG[] = "fog.jpg";

constexpr int PACK_ENTRY_COUNT = 30;

// ---- the candle ---------------------------------------------------------------

// The candle's axis on the desk (world units, the bowl's axis at the origin).
constexpr double CANDLE_X = 9.75;
constexpr double CANDLE_Y = 0.05;
// The height on that axis where the flame burns, just over the wick's tip.
constexpr double CANDLE_FLAME_Z = -0.2;
