#pragma once

// A menu bar's entry is named, for screen readers, by its menu's accessible name where the menu
// has one, instead of by its title alone: a title of a sign ("?") says nothing of what the menu is
// for. Everything else of the entry (role, states, its menu as child, the action that opens it)
// stays as the toolkit has it. Call before the menu bar is first asked for its entries; the name
// follows the menu's name, translated with the form.
void nameMenuBarEntriesByTheirMenus();
