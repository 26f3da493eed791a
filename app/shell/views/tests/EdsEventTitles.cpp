/*
 * Asks the source registry for the enabled calendars, connects to each in turn and collects its
 * events' summaries, all with blocking calls. A calendar that fails to connect or to answer is
 * passed over, and the others are still read.
 */
#include <glib.h> // first: GLib's macros must not meet other headers in one unit

#include "EdsEventTitles.h"

#include <libecal/libecal.h>

namespace orv::testing {

std::vector<std::string> edsEventTitles() {
  std::vector<std::string> titles;
  GError* error = nullptr;
  ESourceRegistry* registry = e_source_registry_new_sync(nullptr, &error);
  if (!registry) {
    g_clear_error(&error);
    return titles;
  }
  GList* sources = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_CALENDAR);
  for (GList* s = sources; s; s = s->next) {
    EClient* client = e_cal_client_connect_sync(E_SOURCE(s->data), E_CAL_CLIENT_SOURCE_TYPE_EVENTS,
                                                5, nullptr, &error);
    if (!client) {
      g_clear_error(&error);
      continue;
    }
    GSList* components = nullptr;
    // "#t" is the query that matches every object.
    if (e_cal_client_get_object_list_as_comps_sync(E_CAL_CLIENT(client), "#t", &components, nullptr,
                                                   &error)) {
      // An event without a summary adds nothing; a summary without a value adds an empty title.
      for (GSList* c = components; c; c = c->next)
        if (ECalComponentText* summary = e_cal_component_get_summary(E_CAL_COMPONENT(c->data))) {
          const char* value = e_cal_component_text_get_value(summary);
          titles.push_back(value ? value : "");
          e_cal_component_text_free(summary);
        }
      e_util_free_nullable_object_slist(components);
    }
    // The next call needs a null error again.
    g_clear_error(&error);
    g_object_unref(client);
  }
  // The list owns a reference to each source, so both are released.
  g_list_free_full(sources, g_object_unref);
  g_object_unref(registry);
  return titles;
}

} // namespace orv::testing
