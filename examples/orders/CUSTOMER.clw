   MEMBER('ORDERS')

BrowseCustomers PROCEDURE
CustQ          QUEUE
Number           LONG
Name             STRING(40)
City             STRING(30)
Balance          DECIMAL(11,2)
LastOrder        LONG
               END
Window WINDOW('Browse the Customers'),AT(,,358,198),FONT('MS Sans Serif',8,,),|
         IMM,HLP('~BrowseCustomers'),SYSTEM,GRAY,RESIZE,MDI
       LIST,AT(8,20,342,144),USE(?Browse:1),IMM,HVSCROLL,MSG('Browsing Records'),|
           FORMAT('40R(2)|M~Number~C(0)@n_9@120L(2)|M~Customer Name~@s40@80L(2)|M~City~@s30@' &|
           '60R(2)|M~Balance~C(0)@n-13.2@52R(2)|M~Last Order~C(0)@d6@'),FROM(CustQ)
       PROMPT('&Locate:'),AT(8,6),USE(?LocatePrompt)
       ENTRY(@s40),AT(40,5,120,10),USE(?Locator),TIP('Type the first letters of a name')
       BUTTON('&Insert'),AT(153,170,45,14),USE(?Insert),MSG('Add a new customer'),TIP('Add a new customer')
       BUTTON('&Change'),AT(202,170,45,14),USE(?Change),DEFAULT,TIP('Change the highlighted customer')
       BUTTON('&Delete'),AT(251,170,45,14),USE(?Delete),TIP('Delete the highlighted customer')
       BUTTON('Close'),AT(305,170,45,14),USE(?Close),TIP('Close this window')
     END
  CODE
  OPEN(Window)
  ACCEPT
    CASE ACCEPTED()
    OF ?Delete
      IF MESSAGE('Are you sure you want to delete the highlighted record?','Delete Customer',|
                 ICON:Question,BUTTON:Yes+BUTTON:No,BUTTON:No) = BUTTON:Yes
        ! delete the record here
      END
    OF ?Close
      BREAK
    END
  END
  CLOSE(Window)

UpdateCustomer PROCEDURE
Name    STRING(40)
City    STRING(30)
Limit   DECIMAL(11,2)
Since   LONG
Kind    BYTE
Window WINDOW('Update the Customer'),AT(,,260,150),FONT('MS Sans Serif',8,,),CENTER,|
         IMM,HLP('~UpdateCustomer'),SYSTEM,GRAY,MDI
       SHEET,AT(4,4,252,120),USE(?CurrentTab)
         TAB('&General'),USE(?GeneralTab)
           PROMPT('&Name:'),AT(12,24),USE(?Name:Prompt)
           ENTRY(@s40),AT(70,24,176,10),USE(Name),MSG('The customer''s full name'),REQ
           PROMPT('&City:'),AT(12,40),USE(?City:Prompt)
           ENTRY(@s30),AT(70,40,120,10),USE(City)
           PROMPT('Credit &limit:'),AT(12,56),USE(?Limit:Prompt)
           ENTRY(@n-13.2),AT(70,56,60,10),USE(Limit),RIGHT(1)
           PROMPT('Customer &since:'),AT(12,72),USE(?Since:Prompt)
           SPIN(@d6),AT(70,72,60,10),USE(Since),RANGE(4,2994626)
         END
         TAB('&Terms'),USE(?TermsTab)
           OPTION('Customer kind'),AT(12,24,120,60),USE(Kind),BOXED
             RADIO('&Retail'),AT(20,36),USE(?Kind:Radio1),VALUE('1')
             RADIO('&Wholesale'),AT(20,50),USE(?Kind:Radio2),VALUE('2')
           END
           CHECK('Send &newsletter'),AT(12,92),USE(?Newsletter),TIP('Mail the monthly newsletter')
         END
       END
       BUTTON('OK'),AT(150,130,50,14),USE(?OK),DEFAULT,TIP('Save the record and close')
       BUTTON('Cancel'),AT(204,130,50,14),USE(?Cancel),TIP('Close without saving')
     END
  CODE
  OPEN(Window)
  ACCEPT
    CASE ACCEPTED()
    OF ?OK
      IF Name = ''
        MESSAGE('Please enter the customer''s name.','Update the Customer',ICON:Exclamation)
        SELECT(?Name)
        CYCLE
      END
      BREAK
    OF ?Cancel
      BREAK
    END
  END
  CLOSE(Window)
