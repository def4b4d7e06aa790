/*
 * Each test computes a channel selection the way the window does, then formats it with
 * FrequencyProgramText or writes it with WriteFrequencyProgram: a fixed header, the sweep figures,
 * the external LO line and one CRLF-ended line per channel. A successful write sets ProgramMarked
 * and fills MarkFrequency, and a failed one leaves the flag clear. Under a TestRoom with little
 * disk space, a write cut short by the disk must leave an older file of the same name unchanged
 * and leave no .tmp file behind, for both the program and the averaged spectrum from
 * IntegrateSelected. ProposedProgramName is checked last.
 */
#include "FrequencyProgram.h"
#include "Overview.h"

#include "BandsTestSupport.h"
#include "TestRoom.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace bands;
using bands_test::LoadSpectrum;
using bands_test::ScratchFolder;

namespace {
double Flat(int) {
    return 1000.0;
}

// A state with the program of these settings computed, as the window runs it.
BandState Computed(const ProgramSettings& p, const std::function<double(int)>& level = Flat) {
    // EXPECT inside the helper reports a failed selection without stopping the test.
    BandState s;
    LoadSpectrum(s, level);
    s.NonLinChans = 8;
    ApplyExclusion(s, p.lowerEdge, p.upperEdge);
    EXPECT_TRUE(SelectChannels(s, p).computed);
    return s;
}

// The channel lines of a program text.
std::string Channels(const std::string& text) {
    // Skips the two bytes of the CRLF, so the result starts at the line "[0001]=".
    return text.substr(text.find("\r\n[0001]=") + 2);
}
} // namespace

TEST(FrequencyProgram, WritesTheFileByteForByte) {
    ScratchFolder dir;
    ProgramSettings p;
    p.sweepLength = "10";
    BandState s = Computed(p);
    // The program number and the time go into the header as the strings given; the name appears
    // there as "FRQ00042.cfg".
    WriteResult r = WriteFrequencyProgram(s, dir / "frq00042.cfg", p, "00042", "12:34:56");
    ASSERT_TRUE(r.written) << r.message;
    EXPECT_TRUE(s.ProgramMarked);
    EXPECT_EQ(dir.Read("frq00042.cfg"), "/*------------------------------------------------------------*/\r\n"
                                        "/* Made by the station software team with bandlister V2.4     */\r\n"
                                        "/*------------------------------------------------------------*/\r\n"
                                        "/* Programname: FRQ00042.cfg  [minimum of a spectral overview]*/\r\n"
                                        "/*                                                            */\r\n"
                                        "/* Revision: V2.2  Date: 12:34:56  Autor: bandlister V2.4     */\r\n"
                                        "/*                                                            */\r\n"
                                        "/* Purpose: Frequencyprogram for Sorvanta spectrometer        */\r\n"
                                        "/* all entries may be edited manually using Notepad...        */\r\n"
                                        "/*------------------------------------------------------------*/\r\n"
                                        "\r\n"
                                        "[target]=SORVANTA\r\n"
                                        "\r\n"
                                        "[on_line_testpoint_number]=5\r\n"
                                        "\r\n"
                                        "[number_of_measurements_per_sweep]=10\r\n"
                                        "[number_of_sweeps_per_second]=80\r\n"
                                        "\r\n"
                                        "[external_lo]=0.000000\r\n"
                                        "\r\n"
                                        "[0001]=0045.000,0\r\n"
                                        "[0002]=0045.000,0\r\n"
                                        "[0003]=0045.000,0\r\n"
                                        "[0004]=0045.000,0\r\n"
                                        "[0005]=0045.000,0\r\n"
                                        "[0006]=0045.000,0\r\n"
                                        "[0007]=0045.000,0\r\n"
                                        "[0008]=0045.000,0\r\n"
                                        "[0009]=0045.000,0\r\n"
                                        "[0010]=0457.500,0\r\n");
    // Channels 1 to 9 read 45 MHz: the 8 non-linear channels sit at index 0, and channel 9's
    // window starts at 0 where the flat levels tie. Channel 10 is 45 + 825 / 2 = 457.5.
    EXPECT_DOUBLE_EQ(s.MarkFrequency[10], 457.5);
}

TEST(FrequencyProgram, SweepFigures) {
    struct Case {
        const char* sweep;
        const char* figures;
    } cases[] = {
        {"200", "[on_line_testpoint_number]=100\r\n\r\n[number_of_measurements_per_sweep]=200\r\n"
                "[number_of_sweeps_per_second]=4\r\n"},
        {"300", "[on_line_testpoint_number]=150\r\n\r\n[number_of_measurements_per_sweep]=300\r\n"
                "[number_of_sweeps_per_second]=2\r\n"},
        {"400", "[on_line_testpoint_number]=200\r\n\r\n[number_of_measurements_per_sweep]=400\r\n"
                "[number_of_sweeps_per_second]=2\r\n"},
        {"11", "[on_line_testpoint_number]=5\r\n\r\n[number_of_measurements_per_sweep]=11\r\n"
               "[number_of_sweeps_per_second]=72\r\n"},
    };
    for (const auto& c : cases) {
        ProgramSettings p;
        p.sweepLength = c.sweep;
        BandState s = Computed(p);
        // The text comes from the state and the settings alone, with the program number passed as
        // an int, without a file.
        std::string text = FrequencyProgramText(s, p, 1, "9:05");
        // The test point number is half the sweep length, rounded down: 11 gives 5; the sweeps per
        // second are only compared, not derived here.
        EXPECT_NE(text.find(c.figures), std::string::npos) << c.sweep;
        EXPECT_NE(text.find("/* Revision: V2.2  Date: 9:05  Autor: bandlister V2.4     */\r\n"),
                  std::string::npos);
    }
}

TEST(FrequencyProgram, ConvertersWriteTheRadioFrequency) {
    struct Case {
        Converter converter;
        const char* start;
        const char* stop;
        const char* lo;
        const char* loLine;
        const char* firstChannels;
    } cases[] = {
        // The up-converter's channels lie LO below the OVS frequencies.
        {Converter::Up, "45", "300", "100", "[external_lo]=-100.000000",
         "[0001]=0045.000,0\r\n[0002]=0045.000,0\r\n"},
        {Converter::Usb, "100", "500", "10", "[external_lo]=10.000000", "[0001]=0100.000,0\r\n"},
        // LSB: channel k reads the index stored at N - k; 7 channels repeat
        // the start, the 8th is the least level of the first window (434.75 MHz).
        {Converter::Lsb, "45", "435", "480", "[external_lo]=480.000000",
         "[0001]=0045.000,0\r\n[0002]=0045.000,0\r\n[0003]=0045.000,0\r\n[0004]=0045.000,0\r\n"
         "[0005]=0045.000,0\r\n[0006]=0045.000,0\r\n[0007]=0045.000,0\r\n[0008]=0045.250,0\r\n"},
        // A negative value keeps its sign inside the eight characters.
        {Converter::Lsb, "45", "870", "32.5", "[external_lo]=32.500000", "[0001]=-012.500,0\r\n"},
        {Converter::Up, "45", "870", "0", "[external_lo]=0.000000", "[0001]=0045.000,0\r\n"},
    };
    for (const auto& c : cases) {
        ProgramSettings p;
        p.converter = c.converter;
        p.rfStart = c.start;
        p.rfStop = c.stop;
        p.lo = c.lo;
        // Every case has one dip at index 6236, 45 + 6236 × 0.0625 = 434.75 MHz; under LSB with LO
        // 480 this becomes 480 − 434.75 = 45.25 MHz, the 8th channel.
        BandState s = Computed(p, [](int k) { return k == 6236 ? 900.0 : 1000.0; });
        std::string text = FrequencyProgramText(s, p, 1, "12:00");
        // The CRLF on both sides makes the whole line match, not just a prefix of it.
        EXPECT_NE(text.find(std::string("\r\n") + c.loLine + "\r\n"), std::string::npos) << c.loLine;
        EXPECT_EQ(Channels(text).substr(0, std::string(c.firstChannels).size()), c.firstChannels) << c.loLine;
    }
}

TEST(FrequencyProgram, NothingIsWrittenWhenTheFileOrTheProgramIsWanting) {
    ScratchFolder dir;
    ProgramSettings p;
    BandState s = Computed(p);
    // The folder "missing" is never created, so the file cannot be opened and ProgramMarked must
    // stay false.
    WriteResult r = WriteFrequencyProgram(s, JoinPath(dir / "missing", "frq00001.cfg"), p, "1", "12:00");
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.message.substr(0, 18), "Can't create file ");
    EXPECT_FALSE(s.ProgramMarked);

    BandState none;
    // A default state holds no computed program, so no file is created.
    r = WriteFrequencyProgram(none, dir / "frq00001.cfg", p, "1", "12:00");
    EXPECT_FALSE(r.written);
    EXPECT_FALSE(dir.Exists("frq00001.cfg"));
}

// A frequency program and an averaged spectrum on a disk that takes only part of
// the new file: an older file of the name stays byte for byte, the failure is
// reported, and with room the new one is written whole.
TEST(BandlisterFiles, AWriteCutShortKeepsTheOlderFile) {
    ScratchFolder dir;
    dir.Write("a.prn", bands_test::SpectrumText(Flat));
    dir.Write("b.prn", bands_test::SpectrumText(Flat));
    const std::string olderProgram = "/* an older program */\r\n[0001]=0045.000,0\r\n";
    const std::string olderAverage = "Frequency[MHz];Amplitude RX1[mV]\r\n 45.0000;1234.5000\r\n";
    dir.Write("frq00003.cfg", olderProgram);
    dir.Write(IntegratedFileName(2), olderAverage);
    // The room limits how much the writes in the scratch folder can put on disk.
    station_test::TestRoom room(dir / "room");
    room.Set(100);

    ProgramSettings p;
    BandState s = Computed(p);
    WriteResult program = WriteFrequencyProgram(s, dir / "frq00003.cfg", p, "3", "12:00");
    EXPECT_FALSE(program.written);
    // The program message quotes the full path, while the averaged-spectrum message below quotes
    // only the file name.
    EXPECT_EQ(program.message, "Can't create file \"" + (dir / "frq00003.cfg") + "\"!");
    EXPECT_FALSE(s.ProgramMarked);
    EXPECT_EQ(dir.Read("frq00003.cfg"), olderProgram);
    IntegrateResult average = IntegrateSelected(s, {"a.prn", "b.prn"}, dir.Dir());
    EXPECT_FALSE(average.written);
    EXPECT_EQ(average.message, "Can't create file \"OVS_Integrated(  2_files).prn\"!");
    EXPECT_EQ(dir.Read(IntegratedFileName(2)), olderAverage);
    // Neither failed write may leave its temporary file behind.
    EXPECT_FALSE(dir.Exists("frq00003.cfg.tmp") || dir.Exists(IntegratedFileName(2) + ".tmp"));

    room.Enough();
    program = WriteFrequencyProgram(s, dir / "frq00003.cfg", p, "3", "12:00");
    ASSERT_TRUE(program.written) << program.message;
    BandState again = Computed(p);
    // A fresh state computed from the same settings gives the text the file must hold.
    EXPECT_EQ(dir.Read("frq00003.cfg"), FrequencyProgramText(again, p, 3, "12:00"));
    average = IntegrateSelected(s, {"a.prn", "b.prn"}, dir.Dir());
    ASSERT_TRUE(average.written) << average.message;
    const std::string out = dir.Read(IntegratedFileName(2));
    // One header line plus 13201 points (indexes 0 to 13200); the average of two flat spectra ends
    // at 870 MHz with 1000.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 13202);
    EXPECT_EQ(out.substr(out.size() - 20), "870.0000;1000.0000\r\n");
}

TEST(FrequencyProgram, ProposedName) {
    BandState s;
    // With no OutputPath the name stands alone; the number is padded to five digits, a trailing
    // "x" is dropped and six digits stay whole.
    EXPECT_EQ(ProposedProgramName(s, "7"), "frq00007.cfg");
    s.OutputPath = "C:\\Station\\Application\\";
    EXPECT_EQ(ProposedProgramName(s, "00042x"), "C:\\Station\\Application\\frq00042.cfg");
    EXPECT_EQ(ProposedProgramName(s, "123456"), "C:\\Station\\Application\\frq123456.cfg");
}
