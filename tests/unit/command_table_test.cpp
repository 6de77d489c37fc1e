#include "app/command_table.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The words of a tag line, without its macro (".B") and the separators quoted between them.
std::vector<std::string> TagWords(const std::string& line) {
  std::string unquoted;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // "\-" is the page's minus sign.
    if (c == '\\' && i + 1 < line.size() && line[i + 1] == '-') continue;
    if (c == '"') quoted = !quoted;
    unquoted += quoted || c == '"' ? ' ' : c;
  }
  std::vector<std::string> words;
  std::istringstream in(unquoted);
  for (std::string word; in >> word;) {
    if (!word.starts_with('.')) words.push_back(word);
  }
  return words;
}

// The keys that the manual page's KEYS section names: the words of each entry's tag line (the
// line after ".TP").
std::multiset<std::string> ManualPageKeys() {
  std::ifstream page(BRAMBLEBY_RESOURCES "/brambleby.1");
  EXPECT_TRUE(page) << "the manual page";
  std::multiset<std::string> keys;
  bool inKeys = false, tag = false;
  for (std::string line; std::getline(page, line);) {
    if (line.starts_with(".SH")) inKeys = line == ".SH KEYS";
    if (!inKeys) continue;
    if (tag) {
      for (const std::string& word : TagWords(line)) keys.insert(word);
    }
    tag = line == ".TP";
  }
  return keys;
}

TEST(CommandTable, TheManualPageNamesEveryKeyOfTheTableOnceAndNoOther) {
  std::set<std::string> tableKeys;
  for (const TCommand& command : Commands())
    tableKeys.insert(command.keys.begin(), command.keys.end());
  const std::multiset<std::string> pageKeys = ManualPageKeys();
  EXPECT_EQ(std::set<std::string>(pageKeys.begin(), pageKeys.end()), tableKeys);
  for (const std::string& key : tableKeys) EXPECT_EQ(pageKeys.count(key), 1u) << key;
}

// A key bound twice where one widget sees it would run whichever GTK tries first.
TEST(CommandTable, NoKeyRunsTwoCommandsInOnePlace) {
  std::map<std::string_view, const TCommand*> windowKeys;
  std::map<std::pair<TKeyPlace, std::string_view>, const TCommand*> placeKeys;
  std::set<std::string_view> actions;
  for (const TCommand& command : Commands()) {
    EXPECT_TRUE(command.action.empty() || actions.insert(command.action).second) << command.action;
    EXPECT_FALSE(command.keys.empty()) << command.name;
    for (std::string_view key : command.keys) {
      EXPECT_TRUE(placeKeys.emplace(std::pair{command.place, key}, &command).second) << key;
      if (command.place == TKeyPlace::Window) windowKeys.emplace(key, &command);
    }
  }
  // The window's keys come before every place's own.
  for (const auto& [placeKey, command] : placeKeys) {
    if (command->place == TKeyPlace::Window) continue;
    EXPECT_FALSE(windowKeys.contains(placeKey.second)) << placeKey.second;
  }
}

TEST(CommandTable, KeysInGtksAcceleratorNotation) {
  for (auto [key, accelerator] : {
           std::pair{"F5", "F5"},
           {"Menu", "Menu"},
           {"Shift+F10", "<Shift>F10"},
           {"Ctrl+Q", "<Control>q"},
           {"Ctrl+Shift+I", "<Control><Shift>i"},
           {"Ctrl+Plus", "<Control>plus"},
           {"Ctrl+=", "<Control>equal"},
           {"Ctrl+Keypad-", "<Control>KP_Subtract"},
           {"Ctrl+0", "<Control>0"},
           {"Shift+Ctrl+Alt+Tab", "<Shift><Control><Alt>Tab"},
       }) {
    EXPECT_EQ(Accelerator(key), accelerator) << key;
  }
}

}  // namespace
