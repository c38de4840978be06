// SPDX-License-Identifier: GPL-2.0-or-later
// make_manual TEMPLATE OUTPUT [NAME=VALUE ...]
//
// Writes the manual page OUTPUT from TEMPLATE, with the host options and the window's own
// keys filled in from their tables and each @NAME@ by its VALUE (see manual_page.h). On any failure
// it prints one line to standard error and exits with status 1 (2 for bad usage); a file it could
// not finish writing is removed.

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "manual_page.h"

namespace {

int Fail(const std::string& message) {
  std::cerr << "make_manual: " << message << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool usage_ok = argc >= 3;
  std::vector<morvane::manual_tool::TemplateValue> values;
  for (int i = 3; i < argc; ++i) {
    const std::string_view argument = argv[i];
    const std::size_t equals = argument.find('=');
    usage_ok = usage_ok && equals != std::string_view::npos;
    if (equals != std::string_view::npos) {
      values.push_back(
          {std::string(argument.substr(0, equals)), std::string(argument.substr(equals + 1))});
    }
  }
  if (!usage_ok) {
    std::cerr << "usage: make_manual TEMPLATE OUTPUT [NAME=VALUE ...]\n";
    return 2;
  }
  const std::filesystem::path input = argv[1];
  const std::filesystem::path output = argv[2];

  std::ifstream in(input);
  if (!in) return Fail(input.string() + ": cannot open");
  std::ostringstream page_template;
  page_template << in.rdbuf();

  std::string page;
  std::string error;
  if (!morvane::manual_tool::FillManualPage(page_template.str(), values, page, error)) {
    return Fail(input.string() + ": " + error);
  }
  std::ofstream out(output, std::ios::binary);
  out << page;
  out.close();
  if (!out) {
    std::error_code ignored;
    std::filesystem::remove(output, ignored);
    return Fail(output.string() + ": cannot write");
  }
  return 0;
}
