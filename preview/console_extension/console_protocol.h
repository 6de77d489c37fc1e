#pragma once

// What the web process tells the window of its page's console, shared by both sides.

// A message's level, as the engine numbers it in the web process (WebKitConsoleMessageLevel).
enum class TConsoleLevel : unsigned { Info, Log, Warning, Error, Debug };

// The name of the user message that carries console messages to the view.
inline constexpr char ConsoleMessagesName[] = "brambleby-console-messages";

// Its content: how many messages the web process dropped before these, then the messages, oldest
// first, each its level (TConsoleLevel), source (WebKitConsoleMessageSource), text,
// line (1-based in the document, 0 when unknown) and the URI of the document or script it came
// from.
inline constexpr char ConsoleMessagesType[] = "(ta(uusus))";
