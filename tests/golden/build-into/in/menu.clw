Main WINDOW('Main'),AT(,,100,100)
  BUTTON('&OK'),USE(?OK),MSG('Press OK')
END
