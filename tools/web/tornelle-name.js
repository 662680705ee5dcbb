// The player's name for the score board, asked in a field of the page while the game asks it
// (a phone has no keys to type it in the game): Enter or Send gives it to the game, Escape or
// "Don't send" sends nothing. The game keeps it in its settings file for the next games.
'use strict';
(function (tornelle) {
  const $ = (id) => document.getElementById(id);
  const form = $('name-ask');
  const field = $('name-field');
  const hint = $('name-hint');
  const mostCharacters = 16;  // as the board takes a name
  // What the board takes: letters of any script with their marks, digits, spaces (not first or
  // last), '-', '_' and '.'.
  const boardName = /^[\p{L}\p{M}\p{N}._-](?:[\p{L}\p{M}\p{N} ._-]*[\p{L}\p{M}\p{N}._-])?$/u;

  let asking = false;
  function give(name) {
    asking = false;
    form.hidden = true;
    Module.ccall('tornelle_board_give_name', null, ['string'], [name]);
    tornelle.focusGame();
  }
  form.addEventListener('submit', (event) => {
    event.preventDefault();
    const name = field.value.trim().normalize('NFC');
    if (!boardName.test(name) || [...name].length > mostCharacters) {
      hint.textContent = 'Up to ' + mostCharacters + ' letters, digits, spaces, "-", "_" or ".".';
      field.setAttribute('aria-invalid', 'true');
      field.focus();
      return;
    }
    give(name);
  });
  form.addEventListener('keydown', (event) => {
    if (event.key === 'Escape') give('');
  });
  $('name-cancel').addEventListener('click', () => give(''));

  tornelle.name = {
    // After the game's frames: whether the game asks the name now. The field shows, empty and
    // focused, when it starts asking, and goes when it stops.
    follow(asked) {
      if (asked === asking) return;
      asking = asked;
      form.hidden = !asked;
      if (!asked) return;
      field.value = '';
      hint.textContent = '';
      field.removeAttribute('aria-invalid');
      field.focus();
    },
  };
})(self.tornelle = self.tornelle || {});
