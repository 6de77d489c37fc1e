#pragma once

class TForm1;

// Names the window's parts for screen readers in the program's language and gives the preview
// its role. Before the window is first shown.
void NameForScreenReaders(TForm1& form);
