/*
 * Runs the page process watch or the application, as the arguments say.
 */
#include "app/application.h"
#include "preview/page_process_watch.h"

int main(int argc, char* argv[]) {
  if (IsPageProcessWatch(argc, argv)) return RunPageProcessWatch(argv);
  return RunApplication(argc, argv);
}
