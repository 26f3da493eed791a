/*
 * Builds iCalendar components and writes them through Evolution Data Server's blocking client
 * calls. A call takes the mutex, starts one deadline and then goes as far as it needs: the
 * session's registry, a source, a connected client. saveEvent and saveReminder reach the default
 * sources through Impl::save and the clients array, while createEvent and writableCalendars use
 * the map keyed by source UID, so one calendar may have a client in both. Connections stay cached
 * between calls until a failed save drops the one it used.
 */
#include <glib.h> // first: GLib's macros must not meet other headers in one unit

#include "platform/calendar/EdsCalendarStore.h"

#include "platform/calendar/EdsSession.h"

#include <libecal/libecal.h>

#include <array>
#include <map>

namespace orv {
namespace {

using Entity = CalendarStore::Entity;

// The index into Impl::clients, which has exactly two slots; a further Entity value would need a
// slot of its own, as everything but an event lands in slot 1.
size_t slotOf(Entity entity) {
  return entity == Entity::event ? 0 : 1;
}

ICalTime* utcTimeOf(WallTime at) {
  // floor rounds towards the earlier second on both sides of the epoch: half a second before it
  // gives -1, where a plain cast would give 0.
  const auto seconds = std::chrono::floor<std::chrono::seconds>(at.time_since_epoch()).count();
  return i_cal_time_new_from_timet_with_zone(static_cast<time_t>(seconds), FALSE,
                                             i_cal_timezone_get_utc_timezone());
}

// A new component with a fresh UID, title and (when there are any) notes.
ICalComponent* componentOf(ICalComponentKind kind, const std::string& title,
                           const std::string& notes) {
  // The caller owns the component returned and must unref it or pass it to something that does, as
  // Impl::save does.
  ICalComponent* component = i_cal_component_new(kind);
  gchar* uid = e_util_generate_uid();
  i_cal_component_set_uid(component, uid);
  g_free(uid);
  i_cal_component_set_summary(component, title.c_str());
  if (!notes.empty())
    i_cal_component_set_description(component, notes.c_str());
  // DTSTAMP, which iCalendar requires, is the moment of creation in UTC, whatever form the event's
  // own times take.
  ICalTime* now = i_cal_time_new_current_with_zone(i_cal_timezone_get_utc_timezone());
  i_cal_component_set_dtstamp(component, now);
  g_object_unref(now);
  return component;
}

// Keeps the clock reading as given: 09:30 stays 09:30 in whatever zone the calendar is viewed. The
// caller unrefs the result.
ICalTime* floatingTimeOf(const EventCalendars::FloatingTime& t) {
  ICalTime* time = i_cal_time_new_null_time();
  i_cal_time_set_date(time, t.year, t.month, t.day);
  i_cal_time_set_time(time, t.hour, t.minute, t.second);
  // Were it marked as a date, the hour, minute and second set above would not count and the event
  // would become an all-day one.
  i_cal_time_set_is_date(time, FALSE); // and no zone: a floating time
  return time;
}

// The "take" calls pass ownership on, properties to the alarm and the alarm to the event, so only
// the trigger is unreferenced here.
void addDisplayAlarm(ICalComponent* event, std::chrono::seconds before, const std::string& text) {
  ICalComponent* alarm = i_cal_component_new_valarm();
  i_cal_component_take_property(alarm, i_cal_property_new_action(I_CAL_ACTION_DISPLAY));
  // A negative offset lies before the event's start: 600 seconds becomes -600, ten minutes ahead.
  // The count has to fit a gint.
  ICalTrigger* trigger = i_cal_trigger_new_from_int(-static_cast<gint>(before.count()));
  i_cal_component_take_property(alarm, i_cal_property_new_trigger(trigger));
  g_object_unref(trigger);
  // iCalendar requires a description in a display alarm; it is the text shown.
  i_cal_component_take_property(alarm, i_cal_property_new_description(text.c_str()));
  i_cal_component_take_component(event, alarm);
}

EventCalendars::Calendar calendarOf(ESource* source) {
  // A source may have no display name, and a string must not be built from null.
  const char* title = e_source_get_display_name(source);
  return {e_source_get_uid(source), title ? title : ""};
}

} // namespace

// The state behind the store. One mutex guards the session and both client caches, and it is not
// recursive: save() takes it itself, while the other helpers expect the caller to hold it.
struct EdsCalendarStore::Impl {
  std::chrono::milliseconds bound;
  std::mutex mutex;
  EdsSession session;
  std::array<ECalClient*, 2> clients{nullptr, nullptr};
  std::map<std::string, ECalClient*> calendars; // events clients by source UID

  // Each cached client holds one reference, released here before the session member is destroyed.
  ~Impl() {
    for (auto* client : clients)
      if (client)
        g_object_unref(client);
    for (auto& [uid, client] : calendars)
      g_object_unref(client);
  }

  // The connected events client of a calendar source, kept by UID. Holds `mutex`.
  ECalClient* calendarClient(ESource* source, const EdsDeadline& deadline, std::string& why) {
    const std::string uid = e_source_get_uid(source);
    if (auto found = calendars.find(uid); found != calendars.end())
      return found->second;
    GError* error = nullptr;
    EClient* client = e_cal_client_connect_sync(source, E_CAL_CLIENT_SOURCE_TYPE_EVENTS,
                                                noWaitForOnline, deadline.cancellable(), &error);
    if (!client) {
      why = edsErrorText(error, "the calendar did not connect");
      return nullptr;
    }
    // Only a successful connection is cached, so a calendar that failed is tried again at the next
    // call. The map keeps the reference, and callers must not unref what they get.
    return calendars[uid] = E_CAL_CLIENT(client);
  }

  // The calendar with this UID (the default calendar without one); none with `why` set. The
  // caller unrefs it. Holds `mutex`.
  ESource* calendarSource(const std::optional<std::string>& uid, const EdsDeadline& deadline,
                          std::string& why) {
    ESourceRegistry* registry = session.registry(deadline, why);
    if (!registry)
      return nullptr;
    // Either way the reference is owned here, and must be released if the source is not returned.
    ESource* source = uid ? e_source_registry_ref_source(registry, uid->c_str())
                          : edsDefaultSource(registry, E_SOURCE_EXTENSION_CALENDAR);
    // The registry knows sources of all kinds, so a given UID may belong to a task list or an
    // address book. Such a UID gets the same error as an unknown one. The default source was
    // looked up by this extension already.
    if (source && (!uid || e_source_has_extension(source, E_SOURCE_EXTENSION_CALENDAR)))
      return source;
    if (source)
      g_object_unref(source);
    why = uid ? "there is no calendar with the identifier " + *uid : "there is no default calendar";
    return nullptr;
  }

  // The connected client of the entity's default source; none with `why` set. Holds `mutex`.
  ECalClient* client(Entity entity, const EdsDeadline& deadline, std::string& why) {
    // A reference into the array, so that the assignment at the end fills the cache. A filled slot
    // is returned without asking the registry again.
    ECalClient*& slot = clients[slotOf(entity)];
    if (slot)
      return slot;
    ESourceRegistry* registry = session.registry(deadline, why);
    if (!registry)
      return nullptr;
    ESource* source =
        edsDefaultSource(registry, entity == Entity::event ? E_SOURCE_EXTENSION_CALENDAR
                                                           : E_SOURCE_EXTENSION_TASK_LIST);
    if (!source) {
      why = entity == Entity::event ? "there is no default calendar"
                                    : "there is no default task list";
      return nullptr;
    }
    GError* error = nullptr;
    EClient* client = e_cal_client_connect_sync(
        source,
        entity == Entity::event ? E_CAL_CLIENT_SOURCE_TYPE_EVENTS : E_CAL_CLIENT_SOURCE_TYPE_TASKS,
        noWaitForOnline, deadline.cancellable(), &error);
    // Released whether or not the connection succeeded; from here on only the client matters.
    g_object_unref(source);
    if (!client) {
      why = edsErrorText(error, "the calendar did not connect");
      return nullptr;
    }
    return slot = E_CAL_CLIENT(client);
  }

  // Saves the component into the entity's default source; the error's text when not saved.
  std::optional<std::string> save(Entity entity, ICalComponent* component) {
    // Takes over the caller's reference to the component and drops it on every path, so callers
    // must not touch the component afterwards. The one deadline covers both connecting and
    // writing.
    std::lock_guard lock(mutex);
    EdsDeadline deadline(bound);
    std::string why;
    ECalClient* target = client(entity, deadline, why);
    if (!target) {
      g_object_unref(component);
      return why;
    }
    GError* error = nullptr;
    gchar* uid = nullptr;
    const bool saved = e_cal_client_create_object_sync(target, component, E_CAL_OPERATION_FLAG_NONE,
                                                       &uid, deadline.cancellable(), &error);
    // The new object's UID is not needed here, but the out string is ours to free; g_free accepts
    // null.
    g_free(uid);
    g_object_unref(component);
    if (saved)
      return std::nullopt;
    // A factory that went away is connected afresh next time.
    g_object_unref(target);
    // Without this reset client() would go on handing out the released pointer. Any failed write
    // ends here, a refusal or a spent deadline too, at the price of one new connection.
    clients[slotOf(entity)] = nullptr;
    return edsErrorText(error, "the calendar refused it");
  }
};

EdsCalendarStore::EdsCalendarStore(std::chrono::milliseconds bound)
    : impl_(std::make_unique<Impl>()) {
  impl_->bound = bound;
}

EdsCalendarStore::~EdsCalendarStore() = default;

// A successful check leaves its client in the cache, so a save that follows need not connect
// again. A given bound applies to this call alone.
std::optional<std::string>
EdsCalendarStore::unreachableReason(Entity entity, std::optional<std::chrono::milliseconds> bound) {
  std::lock_guard lock(impl_->mutex);
  EdsDeadline deadline(bound.value_or(impl_->bound));
  std::string why;
  if (impl_->client(entity, deadline, why))
    return std::nullopt;
  return why;
}

CalendarStore::Access EdsCalendarStore::access(Entity entity) {
  // A reason present means refused. The lock is taken inside unreachableReason, so this must not
  // be called with the mutex held.
  return unreachableReason(entity) ? Access::refused : Access::granted;
}

bool EdsCalendarStore::requestAccess(Entity entity) {
  return access(entity) == Access::granted;
}

// Writes absolute UTC times, unlike createEvent with its floating ones. The component is built
// before the lock is taken, since it touches no shared state.
std::optional<std::string> EdsCalendarStore::saveEvent(const Event& event) {
  ICalComponent* component = componentOf(I_CAL_VEVENT_COMPONENT, event.title, event.notes);
  ICalTime* start = utcTimeOf(event.start);
  ICalTime* end = utcTimeOf(event.end);
  i_cal_component_set_dtstart(component, start);
  i_cal_component_set_dtend(component, end);
  g_object_unref(start);
  g_object_unref(end);
  return impl_->save(Entity::event, component);
}

// Asks for the registry only and connects no calendar, so none here does not promise that a
// particular calendar can be opened.
std::optional<std::string> EdsCalendarStore::calendarsUnreachable() {
  std::lock_guard lock(impl_->mutex);
  EdsDeadline deadline(impl_->bound);
  std::string why;
  if (impl_->session.registry(deadline, why))
    return std::nullopt;
  return why;
}

std::vector<EventCalendars::Calendar> EdsCalendarStore::writableCalendars() {
  std::lock_guard lock(impl_->mutex);
  // One deadline for the whole loop: with a bound of 3 s, a first calendar that takes 2 s leaves 1
  // s for all the others. A calendar that does not connect is left out without an error.
  EdsDeadline deadline(impl_->bound);
  std::string why;
  ESourceRegistry* registry = impl_->session.registry(deadline, why);
  // The result is empty both here and when no calendar is writable; calendarsUnreachable() tells
  // the two apart.
  if (!registry)
    return {};
  std::vector<Calendar> writable;
  GList* sources = e_source_registry_list_enabled(registry, E_SOURCE_EXTENSION_CALENDAR);
  for (GList* s = sources; s; s = s->next) {
    auto* source = E_SOURCE(s->data);
    // Whether a calendar takes events is its backend's answer, known once connected.
    ECalClient* client = impl_->calendarClient(source, deadline, why);
    if (client && !e_client_is_readonly(E_CLIENT(client)))
      writable.push_back(calendarOf(source));
  }
  // The list comes with a reference on each source, so both are released together.
  g_list_free_full(sources, g_object_unref);
  return writable;
}

std::optional<EventCalendars::Calendar> EdsCalendarStore::defaultCalendar() {
  std::lock_guard lock(impl_->mutex);
  EdsDeadline deadline(impl_->bound);
  std::string why;
  ESource* source = impl_->calendarSource(std::nullopt, deadline, why);
  if (!source)
    return std::nullopt;
  auto calendar = calendarOf(source);
  g_object_unref(source);
  return calendar;
}

EventCalendars::Saved EdsCalendarStore::createEvent(const NewEvent& event,
                                                    const std::optional<std::string>& calendar) {
  std::lock_guard lock(impl_->mutex);
  EdsDeadline deadline(impl_->bound);
  std::string why;
  ESource* source = impl_->calendarSource(calendar, deadline, why);
  if (!source)
    return {std::nullopt, why};
  // Copied before the source is released, because the failure path at the end needs it to find the
  // cache entry.
  const std::string uid = e_source_get_uid(source);
  ECalClient* client = impl_->calendarClient(source, deadline, why);
  g_object_unref(source);
  if (!client)
    return {std::nullopt, why};

  ICalComponent* component = componentOf(I_CAL_VEVENT_COMPONENT, event.title, event.description);
  // Start and end differ only in the setter used, so each pair holds a time and the function that
  // stores it.
  for (auto [time, set] : {std::pair{&event.start, &i_cal_component_set_dtstart},
                           std::pair{&event.end, &i_cal_component_set_dtend}}) {
    ICalTime* floating = floatingTimeOf(*time);
    set(component, floating);
    g_object_unref(floating);
  }
  if (!event.location.empty())
    i_cal_component_set_location(component, event.location.c_str());
  addDisplayAlarm(component, event.alarmBefore, event.title);

  GError* error = nullptr;
  gchar* created = nullptr;
  const bool saved = e_cal_client_create_object_sync(client, component, E_CAL_OPERATION_FLAG_NONE,
                                                     &created, deadline.cancellable(), &error);
  g_object_unref(component);
  if (saved) {
    std::string identifier = created ? created : "";
    g_free(created);
    return {identifier, ""};
  }
  // A factory that went away is connected afresh next time.
  g_object_unref(client);
  // The map still holds the pointer just released, so its entry has to go before another call can
  // look it up.
  impl_->calendars.erase(uid);
  return {std::nullopt, edsErrorText(error, "the calendar refused it")};
}

std::optional<std::string> EdsCalendarStore::saveReminder(const std::string& title,
                                                          const std::string& notes) {
  // No due date and no alarm: a task to tick off, not an appointment.
  return impl_->save(Entity::reminder, componentOf(I_CAL_VTODO_COMPONENT, title, notes));
}

} // namespace orv
