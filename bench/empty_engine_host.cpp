// The floor for empty_host: a program linked to the web engine and GTK
// alone, returning from main at once.

#include <gtk/gtk.h>
#include <webkit/webkit.h>

int main(int argc, char**) {
  // Never taken: the references keep both libraries loaded.
  if (argc > 1000) return static_cast<int>(webkit_get_major_version() + gtk_get_major_version());
  return 0;
}
