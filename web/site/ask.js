// The page's own Yes/No question, asked before a touch ends the run: a modal dialog, so the
// game behind it gets no key until it is answered. Esc or No closes it with nothing sent.

// `dialog` holds the buttons #ask-yes and #ask-no. ask(onYes) opens it; open() says whether it is.
export function createQuestion(dialog) {
  let answer = null;
  dialog.querySelector('#ask-yes').addEventListener('click', () => close(true));
  dialog.querySelector('#ask-no').addEventListener('click', () => close(false));
  dialog.addEventListener('cancel', (event) => {
    event.preventDefault();
    close(false);
  });

  function close(yes) {
    const onYes = answer;
    answer = null;
    dialog.close();
    if (yes && onYes) onYes();
  }

  return {
    open: () => dialog.open,
    ask(onYes) {
      answer = onYes;
      dialog.showModal();
      dialog.querySelector('#ask-no').focus();
    },
  };
}
