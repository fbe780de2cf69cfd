// Every knob as an ATK slider on GTK 3, for screen readers over AT-SPI.
//
// A wx window's widget belongs to a container type that every wx panel
// shares, and GTK only lets a class's accessible type be narrowed, so the
// knob cannot simply name a type of its own. Instead the container class's
// accessible lookup is replaced once: for a widget marked as a knob it hands
// out the knob's own accessible (the container's accessible with the value
// interface added), for every other widget the one GTK would make.
// Accessibles are made only when a client asks for them, and a knob whose
// accessible nobody asked for costs a look-up of its widget's data per
// value change.
#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>

#include "knob_access.h"

namespace {

// The widget's data: the knob it shows, the knob's accessible once made,
// and whether a client asked for a container's accessible.
GQuark KnobQuark() { return g_quark_from_static_string("knob-control"); }
GQuark AccessibleQuark() { return g_quark_from_static_string("knob-atk"); }
GQuark AskedQuark() { return g_quark_from_static_string("knob-atk-asked"); }
// Type data of the class whose lookup was replaced: the original lookup.
GQuark LookUpQuark() { return g_quark_from_static_string("knob-atk-lookup"); }

using LookUpFn = AtkObject* (*)(GtkWidget*);

}  // namespace

// The knob's accessible object.
struct KnobAccessible {
  GtkContainerAccessible parent;
  Knob* knob;  // null once the knob is gone
  gchar* name;
};
struct KnobAccessibleClass {
  GtkContainerAccessibleClass parent_class;
};

static void knob_accessible_value_init(AtkValueIface* iface);

G_DEFINE_TYPE_WITH_CODE(KnobAccessible, knob_accessible,
                        GTK_TYPE_CONTAINER_ACCESSIBLE,
                        G_IMPLEMENT_INTERFACE(ATK_TYPE_VALUE,
                                              knob_accessible_value_init))

namespace {

KnobAccessible* Self(gpointer object) {
  return reinterpret_cast<KnobAccessible*>(object);
}
Knob* KnobOf(gpointer object) { return Self(object)->knob; }
AtkObjectClass* Base() {
  return ATK_OBJECT_CLASS(knob_accessible_parent_class);
}

void Initialize(AtkObject* object, gpointer widget) {
  Base()->initialize(object, widget);
  object->role = ATK_ROLE_SLIDER;
}

// The knob's label, unless a client gave the object a name of its own.
const gchar* GetName(AtkObject* object) {
  if (object->name) return object->name;
  Knob* knob = KnobOf(object);
  if (!knob) return nullptr;
  g_free(Self(object)->name);
  Self(object)->name = g_strdup(knob->GetLabel().utf8_str());
  return Self(object)->name;
}

AtkStateSet* RefStateSet(AtkObject* object) {
  AtkStateSet* states = Base()->ref_state_set(object);
  Knob* knob = KnobOf(object);
  if (!knob) {
    atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
    return states;
  }
  if (knob->IsKeyboardEnabled()) {
    atk_state_set_add_state(states, ATK_STATE_FOCUSABLE);
    if (knob->HasFocus()) atk_state_set_add_state(states, ATK_STATE_FOCUSED);
  } else {
    atk_state_set_remove_state(states, ATK_STATE_FOCUSABLE);
    atk_state_set_remove_state(states, ATK_STATE_FOCUSED);
  }
  return states;
}

// The value text as the object attribute that Orca speaks.
AtkAttributeSet* GetAttributes(AtkObject* object) {
  AtkAttributeSet* attributes = Base()->get_attributes(object);
  if (Knob* knob = KnobOf(object)) {
    auto* text = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
    text->name = g_strdup("valuetext");
    text->value = g_strdup(knob->GetValueText().utf8_str());
    attributes = g_slist_prepend(attributes, text);
  }
  return attributes;
}

void Finalize(GObject* object) {
  g_free(Self(object)->name);
  G_OBJECT_CLASS(knob_accessible_parent_class)->finalize(object);
}

// The value interface, in its old form and its new one (which alone carries
// the value text).
// The value interface's old getters hand a double in a GValue; a knob that
// is gone reads 0.
template <double (Knob::*Get)() const>
void GetDouble(AtkValue* object, GValue* out) {
  Knob* knob = KnobOf(object);
  g_value_init(out, G_TYPE_DOUBLE);
  g_value_set_double(out, knob ? (knob->*Get)() : 0.0);
}
gboolean SetCurrentValue(AtkValue* object, const GValue* in) {
  Knob* knob = KnobOf(object);
  GValue number = G_VALUE_INIT;
  g_value_init(&number, G_TYPE_DOUBLE);
  if (!knob || !g_value_transform(in, &number)) return FALSE;
  KnobAccess::TurnTo(*knob, g_value_get_double(&number));
  return TRUE;
}
void GetValueAndText(AtkValue* object, gdouble* value, gchar** text) {
  Knob* knob = KnobOf(object);
  if (value) *value = knob ? knob->GetValue() : 0.0;
  if (text) *text = knob ? g_strdup(knob->GetValueText().utf8_str()) : nullptr;
}
AtkRange* GetRange(AtkValue* object) {
  Knob* knob = KnobOf(object);
  if (!knob) return nullptr;
  return atk_range_new(knob->GetMinValue(), knob->GetMaxValue(), nullptr);
}
gdouble GetIncrement(AtkValue* object) {
  Knob* knob = KnobOf(object);
  return knob ? knob->GetStep() : 0.0;
}
void SetValue(AtkValue* object, gdouble v) {
  if (Knob* knob = KnobOf(object)) KnobAccess::TurnTo(*knob, v);
}

// The lookup GTK makes for the container class.
LookUpFn Original(GtkWidget* widget) {
  for (GType t = G_TYPE_FROM_INSTANCE(widget); t; t = g_type_parent(t))
    if (gpointer found = g_type_get_qdata(t, LookUpQuark()))
      return reinterpret_cast<LookUpFn>(found);
  return nullptr;
}

AtkObject* Existing(GtkWidget* widget) {
  return static_cast<AtkObject*>(
      g_object_get_qdata(G_OBJECT(widget), AccessibleQuark()));
}

AtkObject* LookUp(GtkWidget* widget) {
  auto* knob =
      static_cast<Knob*>(g_object_get_qdata(G_OBJECT(widget), KnobQuark()));
  if (!knob) {
    g_object_set_qdata(G_OBJECT(widget), AskedQuark(), GINT_TO_POINTER(1));
    LookUpFn original = Original(widget);
    return original ? original(widget) : nullptr;
  }
  AtkObject* accessible = Existing(widget);
  if (!accessible) {
    // Made as GTK makes a widget's accessible: tied to the widget first.
    accessible = ATK_OBJECT(
        g_object_new(knob_accessible_get_type(), "widget", widget, nullptr));
    Self(accessible)->knob = knob;
    atk_object_initialize(accessible, widget);
    // The widget's data holds the one reference of the knob's own.
    g_object_set_qdata(G_OBJECT(widget), AccessibleQuark(), accessible);
  }
  return accessible;
}

// Tells a parent's accessible, if a client has it, that a child came or
// went; GTK does not, for the way wx puts children into their parent.
void AnnounceChild(GtkWidget* widget, AtkObject* child, const char* change) {
  GtkWidget* parent = gtk_widget_get_parent(widget);
  if (!parent || !g_object_get_qdata(G_OBJECT(parent), AskedQuark()) ||
      !GTK_IS_CONTAINER(parent))
    return;
  GList* children = gtk_container_get_children(GTK_CONTAINER(parent));
  const gint index = g_list_index(children, widget);
  g_list_free(children);
  g_signal_emit_by_name(gtk_widget_get_accessible(parent), change, index,
                        child);
}

// wxGTK gives GTK a window's Tab order, its children in the order they were
// made, only at the next idle time. Until then GTK orders them by where
// they stand (by their middles, top to bottom, then left to right), and a
// frame shown before that, as frames are right after they are made, takes
// its first focus that way: in a row of knobs, the one whose middle stands
// highest. So when a knob that is a Tab stop is mapped (before GTK picks
// the first focus) and its parent's chain does not hold it yet, the chain
// is made now, as wx would make it.
void KeepTabOrder(GtkWidget* widget, gpointer) {
  auto* knob =
      static_cast<Knob*>(g_object_get_qdata(G_OBJECT(widget), KnobQuark()));
  GtkWidget* container = gtk_widget_get_parent(widget);
  if (!knob || !knob->GetParent() || !knob->AcceptsFocusFromKeyboard() ||
      !GTK_IS_CONTAINER(container))
    return;
  // Focus chains are deprecated in GTK 3.24, and still what wxGTK uses.
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  GList* chain = nullptr;
  if (gtk_container_get_focus_chain(GTK_CONTAINER(container), &chain)) {
    const bool held = g_list_find(chain, widget) != nullptr;
    g_list_free(chain);
    if (held) return;
  }
  chain = nullptr;
  for (wxWindow* child : knob->GetParent()->GetChildren()) {
    auto* w = static_cast<GtkWidget*>(child->GetHandle());
    if (w && gtk_widget_get_parent(w) == container &&
        child->AcceptsFocusFromKeyboard())
      chain = g_list_prepend(chain, w);
  }
  chain = g_list_reverse(chain);
  gtk_container_set_focus_chain(GTK_CONTAINER(container), chain);
  g_list_free(chain);
  G_GNUC_END_IGNORE_DEPRECATIONS
}

}  // namespace

static void knob_accessible_class_init(KnobAccessibleClass* type) {
  AtkObjectClass* object = ATK_OBJECT_CLASS(type);
  object->initialize = Initialize;
  object->get_name = GetName;
  object->ref_state_set = RefStateSet;
  object->get_attributes = GetAttributes;
  // Children as the container has them: none, or the editor of typed
  // values once it is made (not showing while it is closed).
  G_OBJECT_CLASS(type)->finalize = Finalize;
}

static void knob_accessible_init(KnobAccessible* self) {
  self->knob = nullptr;
  self->name = nullptr;
}

static void knob_accessible_value_init(AtkValueIface* iface) {
  iface->get_current_value = GetDouble<&Knob::GetValue>;
  iface->get_maximum_value = GetDouble<&Knob::GetMaxValue>;
  iface->get_minimum_value = GetDouble<&Knob::GetMinValue>;
  iface->get_minimum_increment = GetDouble<&Knob::GetStep>;
  iface->set_current_value = SetCurrentValue;
  iface->get_value_and_text = GetValueAndText;
  iface->get_range = GetRange;
  iface->get_increment = GetIncrement;
  iface->set_value = SetValue;
}

void KnobAccess::Attach(Knob& knob) {
  auto* widget = static_cast<GtkWidget*>(knob.GetHandle());
  if (!widget) return;
  GtkWidgetClass* type = GTK_WIDGET_GET_CLASS(widget);
  if (!Original(widget)) {
    g_type_set_qdata(G_TYPE_FROM_CLASS(type), LookUpQuark(),
                     reinterpret_cast<gpointer>(type->get_accessible));
    type->get_accessible = LookUp;
  }
  g_object_set_qdata(G_OBJECT(widget), KnobQuark(), &knob);
  g_signal_connect(widget, "map", G_CALLBACK(KeepTabOrder), nullptr);
  // A knob made while a client watches its parent shows up at once.
  GtkWidget* parent = gtk_widget_get_parent(widget);
  if (parent && g_object_get_qdata(G_OBJECT(parent), AskedQuark()))
    AnnounceChild(widget, gtk_widget_get_accessible(widget),
                  "children-changed::add");
}

void KnobAccess::Detach(Knob& knob) {
  auto* widget = static_cast<GtkWidget*>(knob.GetHandle());
  if (!widget) return;
  g_object_set_qdata(G_OBJECT(widget), KnobQuark(), nullptr);
  auto* accessible = static_cast<AtkObject*>(
      g_object_steal_qdata(G_OBJECT(widget), AccessibleQuark()));
  if (!accessible) return;
  // Clients may hold the object longer: it forgets the knob and the widget.
  Self(accessible)->knob = nullptr;
  AnnounceChild(widget, accessible, "children-changed::remove");
  gtk_accessible_set_widget(GTK_ACCESSIBLE(accessible), nullptr);
  g_object_unref(accessible);
}

void KnobAccess::ValueChanged(Knob& knob) {
  auto* widget = static_cast<GtkWidget*>(knob.GetHandle());
  if (!widget) return;
  // Clients hear object:property-change:accessible-value, as for a slider.
  if (AtkObject* accessible = Existing(widget))
    g_object_notify(G_OBJECT(accessible), "accessible-value");
}

void KnobAccess::NameChanged(Knob& knob) {
  auto* widget = static_cast<GtkWidget*>(knob.GetHandle());
  if (!widget) return;
  if (AtkObject* accessible = Existing(widget))
    g_object_notify(G_OBJECT(accessible), "accessible-name");
}

// GTK's own widget accessible announces the focus.
void KnobAccess::FocusChanged(Knob&) {}
void KnobAccess::EditorMade(Knob&, wxWindow&) {}
