// The sound script functions: registration by BASS_Init, argument handling
// and the results scripts see. The output is SDL's dummy driver, which
// consumes sound in real time, so nothing here depends on timing.
#include <cstdlib>

#include "lua_fixture.h"
#include "sound_fixture.h"

namespace {

// The sixteen functions that must not exist before BASS_Init, and must exist afterwards as
// functions, each with a numeric __PROC_PTR_ global of the same name.
const char* const kSoundFunctions[] = {
    "BASS_StreamCreateFile", "BASS_ChannelPlay",        "BASS_ChannelPause",       "BASS_ChannelStop",
    "BASS_ChannelIsActive",  "BASS_SetVolume",          "BASS_GetVolume",          "BASS_ChannelSetPosition",
    "BASS_ChannelSetFX",     "BASS_ChannelFlags",       "BASS_ChannelGetData",     "BASS_StreamFree",
    "BASS_ChannelGetPosition", "BASS_ChannelGetLength", "BASS_ChannelBytes2Seconds", "BASS_ChannelSetAttribute",
};

class SoundFunctions : public LuaTest {
 protected:
  void SetUp() override {
    // The third argument 1 overwrites any driver already set in the environment, so the tests
    // never open a real device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    LuaTest::SetUp();
  }

  // Runs BASS_Init and opens a one-second 440 Hz stereo WAV as global h.
  void open_sine() {
    // 44100 frames at 44100 Hz make one second; at 2 channels of 2 bytes that is 176400 bytes, the
    // length StreamsPositionsAndLengths expects.
    std::string path = sound_test::write_sound("script.wav", sound_test::kWav16, 44100, 2, 44100,
                                               sound_test::sine(440, 0.5, 44100));
    // The path reaches the script through a global rather than being pasted into the script text,
    // so characters in the temporary folder's name cannot break a Lua string literal.
    lua_pushlstring(L, path.data(), path.size());
    lua_setglobal(L, "path");
    run("BASS_Init() h = BASS_StreamCreateFile(path)");
  }
};

}  // namespace

TEST_F(SoundFunctions, BassInitRegistersTheSixteenFunctions) {
  for (const char* name : kSoundFunctions) EXPECT_EQ(eval(std::string("type(") + name + ")"), "nil") << name;
  // pcall gives false and the message, and select(2, ...) keeps only the message.
  EXPECT_EQ(eval("select(2, pcall(BASS_ChannelPlay, 1))"), "attempt to call a nil value");
  EXPECT_EQ(eval("type(BASS_Init)"), "function");

  run("BASS_Init()");
  for (const char* name : kSoundFunctions) {
    EXPECT_EQ(eval(std::string("type(") + name + ")"), "function") << name;
    EXPECT_EQ(eval(std::string("type(__PROC_PTR_") + name + ")"), "number") << name;
  }
  // select('#', ...) counts the results, so "0" means the call returns nothing at all, not even
  // nil.
  EXPECT_EQ(eval("select('#', BASS_Init())"), "0");  // a second call is harmless
  EXPECT_EQ(eval("BASS_GetVolume()"), "1");
}

TEST_F(SoundFunctions, StreamsPositionsAndLengths) {
  open_sine();
  EXPECT_EQ(eval("h > 0"), "true");
  EXPECT_EQ(eval("BASS_ChannelGetLength(h)"), "176400");
  EXPECT_EQ(eval("BASS_ChannelGetPosition(h)"), "0");
  EXPECT_EQ(eval("BASS_ChannelBytes2Seconds(h)"), "0");
  run("BASS_ChannelSetPosition(h, 0.5)");
  // Scripts set positions in seconds and read them in bytes: 0.5 s is 22050 frames of 4 bytes,
  // which is 88200.
  EXPECT_EQ(eval("BASS_ChannelGetPosition(h)"), "88200");
  EXPECT_EQ(eval("BASS_ChannelBytes2Seconds(h)"), "0.5");
  // None of the three calls raises a script error, and the last one decides the position checked
  // next.
  run("BASS_ChannelSetPosition(h, -1) BASS_ChannelSetPosition(h, 1e12) BASS_ChannelSetPosition(h, 'x')");
  EXPECT_EQ(eval("BASS_ChannelGetPosition(h)"), "0");  // 'x' reads as 0 seconds

  // A missing file, a missing argument and a function value all give handle 0 instead of a script
  // error.
  EXPECT_EQ(eval("BASS_StreamCreateFile('no such file.ogg')"), "0");
  EXPECT_EQ(eval("BASS_StreamCreateFile()"), "0");
  EXPECT_EQ(eval("BASS_StreamCreateFile(main)"), "0");
}

TEST_F(SoundFunctions, StatesAndResultsOfTheVoidFunctions) {
  open_sine();
  EXPECT_EQ(eval("BASS_ChannelIsActive(h)"), "false");
  EXPECT_EQ(eval("select('#', BASS_ChannelPlay(h))"), "0");  // no restart argument: plays on
  EXPECT_EQ(eval("BASS_ChannelIsActive(h)"), "true");
  run("BASS_ChannelPause(h)");
  EXPECT_EQ(eval("BASS_ChannelIsActive(h)"), "false");
  run("BASS_ChannelPlay(h, false)");
  EXPECT_EQ(eval("BASS_ChannelIsActive(h)"), "true");
  run("BASS_ChannelStop(h)");
  EXPECT_EQ(eval("BASS_ChannelIsActive(h)"), "false");

  // Fractional, huge and NaN handles, volume 7, an unknown handle and a missing handle all return
  // nothing and raise no error.
  for (const char* call : {"BASS_ChannelSetAttribute(h, 0.5)", "BASS_ChannelSetAttribute(h + 0.9, 0.5)",
                           "BASS_ChannelSetAttribute(1e300, 0.5)", "BASS_ChannelSetAttribute(0/0, -1)",
                           "BASS_ChannelFlags(h, 4)", "BASS_ChannelFlags(h, 0)", "BASS_SetVolume(0.5)",
                           "BASS_SetVolume(7)", "BASS_StreamFree(12345)", "BASS_ChannelStop()"})
    EXPECT_EQ(eval(std::string("select('#', ") + call + ")"), "0") << call;
  // Volume 7 left the earlier 0.5 in place, so it was refused rather than clamped to 1.
  EXPECT_EQ(eval("BASS_GetVolume()"), "0.5");
}

TEST_F(SoundFunctions, DataTablesHaveTheirFixedSizes) {
  open_sine();
  run("BASS_ChannelPlay(h, true)");
  EXPECT_EQ(eval("#BASS_ChannelGetData(h, 0x80000001)"), "512");
  // -2147483647 as a 32-bit pattern is 0x80000001, so it gives the same 512 entries.
  EXPECT_EQ(eval("#BASS_ChannelGetData(h, -2147483647)"), "512");  // the same flags as a signed integer
  EXPECT_EQ(eval("#BASS_ChannelGetData(h, 0x80000000)"), "256");
  EXPECT_EQ(eval("#BASS_ChannelGetData(h, 0x80000002)"), "256");
  EXPECT_EQ(eval("#BASS_ChannelGetData(h, 100000)"), "256");
  EXPECT_EQ(eval("#BASS_ChannelGetData(h)"), "256");
  // A 512-sample FFT fills 256 values, a 256-sample one 128: the rest stays 0.
  run(R"(
    function nonzero_after(t, n)
      for i = n + 1, #t do if t[i] ~= 0 then return i end end
      return 0
    end
    local start = os.clock()
    repeat t512 = BASS_ChannelGetData(h, 0x80000001) until t512[6] > 0.1 or os.clock() - start > 5
    t256 = BASS_ChannelGetData(h, 0x80000000)
  )");
  // The bins are 44100/512 ≈ 86.1 Hz and 44100/256 ≈ 172.3 Hz wide, and 440 Hz falls in bins 5 and
  // 2, at Lua indices 6 and 3.
  EXPECT_EQ(eval("t512[6] > 0.1 and t256[3] > 0.1"), "true");  // 440 Hz: bin 5 of 512, bin 2 of 256
  // nonzero_after returns the first index beyond n that holds a non-zero value, or 0; here 0 shows
  // that entries 257 to 512 stayed zero.
  EXPECT_EQ(eval("nonzero_after(t512, 256)"), "0");
  EXPECT_EQ(eval("nonzero_after(t256, 128)"), "0");
  // This guards against an all-zero table, which would make the two checks above pass for nothing.
  EXPECT_EQ(eval("nonzero_after(t512, 0) > 0"), "true");
  // A bad handle gives zeros.
  EXPECT_EQ(eval("nonzero_after(BASS_ChannelGetData(0, 0x80000001), 0)"), "0");
}

TEST_F(SoundFunctions, BadHandlesGiveErrorValuesNotScriptErrors) {
  open_sine();
  // Effect type 3 gives a fresh handle of its own, while types 9 and -1 give 0.
  run("fx = BASS_ChannelSetFX(h, 3)");
  EXPECT_EQ(eval("fx > 0 and fx ~= h"), "true");
  EXPECT_EQ(eval("BASS_ChannelSetFX(h, 9)"), "0");
  EXPECT_EQ(eval("BASS_ChannelSetFX(h, -1)"), "0");
  run("BASS_StreamFree(h)");
  // fx is an effect handle, not a channel, so it is as bad as a freed handle, a string, nil or a
  // table.
  for (const char* bad : {"h", "0", "fx", "-1", "'x'", "nil", "{}"}) {
    SCOPED_TRACE(bad);
    std::string b = bad;
    EXPECT_EQ(eval("BASS_ChannelGetPosition(" + b + ")"), "-1");
    EXPECT_EQ(eval("BASS_ChannelGetLength(" + b + ")"), "-1");
    EXPECT_EQ(eval("BASS_ChannelBytes2Seconds(" + b + ")"), "-1");
    EXPECT_EQ(eval("BASS_ChannelIsActive(" + b + ")"), "false");
    EXPECT_EQ(eval("BASS_ChannelSetFX(" + b + ", 3)"), "0");
    // These calls have no result to compare; they are run so that a script error from any of them
    // shows up.
    run("BASS_ChannelPlay(" + b + ", true) BASS_ChannelPause(" + b + ") BASS_ChannelSetPosition(" + b +
        ", 1) BASS_ChannelFlags(" + b + ", 4) BASS_StreamFree(" + b + ")");
  }
}
