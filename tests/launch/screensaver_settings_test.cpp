// SPDX-License-Identifier: GPL-2.0-or-later
// The display hack's settings file (data/morvane.xml), which xscreensaver-settings turns into
// the command line it runs: every switch it can give must be an option the program takes, in
// the form the program reads, and each slider's range and default must be values it takes.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "launch/host_option_table.h"
#include "launch/host_options.h"
#include "platform/unattended/unattended_flow.h"
#include "support/program_run.h"

namespace morvane {
namespace {

std::string ReadSettings() {
  std::ifstream in(MORVANE_SETTINGS_FILE);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Each element of the file that has attributes: its name and its attributes.
struct Element {
  std::string name;
  std::map<std::string, std::string> attributes;
};
std::vector<Element> Elements(const std::string& text) {
  std::vector<Element> elements;
  const auto is_name = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
  };
  for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at)) {
    ++at;
    // Declarations, comments and end tags hold no attributes of the settings.
    if (at >= text.size() || !is_name(text[at])) continue;
    Element element;
    while (at < text.size() && is_name(text[at])) element.name += text[at++];
    for (;;) {
      while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
      if (at >= text.size() || !is_name(text[at])) break;
      std::string name;
      while (at < text.size() && is_name(text[at])) name += text[at++];
      if (text.compare(at, 2, "=\"") != 0) break;
      const std::size_t end = text.find('"', at + 2);
      if (end == std::string::npos) break;
      element.attributes[name] = text.substr(at + 2, end - at - 2);
      at = end + 1;
    }
    elements.push_back(std::move(element));
  }
  return elements;
}

// The command line's words for a switch with this value ("--speed %" with 300).
std::vector<std::string> Words(std::string arg, const std::string& value) {
  if (const auto at = arg.find('%'); at != std::string::npos) arg.replace(at, 1, value);
  std::vector<std::string> words;
  std::istringstream split(arg);
  for (std::string word; split >> word;) words.push_back(word);
  return words;
}

TEST(ScreensaverSettingsTest, IsWellFormedXml) {
  if (std::string(MORVANE_XMLLINT).empty()) GTEST_SKIP() << "xmllint is not installed";
  const testing::ProgramRun run =
      testing::RunProgram({MORVANE_XMLLINT, "--noout", MORVANE_SETTINGS_FILE}, ".");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
}

TEST(ScreensaverSettingsTest, NamesOnlyOptionsOfTheProgramWithValuesItTakes) {
  const std::vector<Element> elements = Elements(ReadSettings());
  ASSERT_FALSE(elements.empty());
  ASSERT_EQ(elements.front().name, "screensaver");
  EXPECT_EQ(elements.front().attributes.at("name"), "morvane");
  EXPECT_FALSE(elements.front().attributes.at("_label").empty());

  std::vector<std::string> command;
  std::map<std::string, std::string> defaults;  // by switch
  int sliders = 0;
  for (const Element& element : elements) {
    if (element.name == "command") {
      command = Words(element.attributes.at("arg"), "");
    } else if (element.name == "number") {
      ++sliders;
      const std::string& arg = element.attributes.at("arg");
      ASSERT_NE(arg.find('%'), std::string::npos) << arg;
      // Each end of the range and the default, one at a time after the command's own words.
      for (const char* value : {"low", "high", "default"}) {
        std::vector<std::string> args = command;
        for (const std::string& word : Words(arg, element.attributes.at(value))) {
          args.push_back(word);
        }
        HostOptions options;
        std::string error;
        EXPECT_TRUE(ParseHostOptions(args, options, error))
            << arg << " " << value << "=" << element.attributes.at(value) << ": " << error;
      }
      defaults[Words(arg, "").front()] = element.attributes.at("default");
    } else {
      // Nothing else may add to the command line.
      EXPECT_EQ(element.attributes.count("arg"), 0U) << element.name;
      EXPECT_EQ(element.attributes.count("arg-set"), 0U) << element.name;
      EXPECT_EQ(element.attributes.count("arg-unset"), 0U) << element.name;
    }
  }
  // Drawing into the window xscreensaver hands over, unattended.
  ASSERT_EQ(command, std::vector<std::string>{"--root"});
  HostOptions options;
  std::string error;
  ASSERT_TRUE(ParseHostOptions(command, options, error)) << error;
  EXPECT_TRUE(options.unattended());
  // The pace and the minutes, their defaults those the program has without the options.
  EXPECT_EQ(sliders, 2);
  EXPECT_EQ(defaults["--speed"], std::to_string(*PaceOf(options)));
  EXPECT_EQ(defaults["--screensaver-minutes"], std::to_string(kUnattendedMinutes));
}

}  // namespace
}  // namespace morvane
