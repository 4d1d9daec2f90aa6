Main WINDOW('Main')
  NOTICE('A notice')
  BUTTON('&OK')
END
