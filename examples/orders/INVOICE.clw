   MEMBER('ORDERS')

PrintInvoices PROCEDURE
Progress  BYTE
Window WINDOW('Printing the Invoices'),AT(,,200,60),CENTER,TIMER(1),GRAY,DOUBLE
       PROGRESS,USE(Progress),AT(10,10,180,12),RANGE(0,100)
       STRING('Preparing the invoices'),AT(10,28,180,10),USE(?Status),CENTER
       BUTTON('Cancel'),AT(75,42,50,14),USE(?Cancel),TIP('Stop printing')
     END
Report REPORT,AT(1000,1500,6000,8000),PRE(RPT),FONT('Arial',10,,),THOUS
       HEADER,AT(1000,1000,6000,500)
         STRING('Invoice'),AT(0,0,1500,300),FONT(,14,,FONT:bold)
         STRING('Page'),AT(5000,0,500,250)
       END
Detail DETAIL,AT(,,6000,250)
         STRING(@n_9),AT(0,0,800,250),USE(?Number)
         STRING(@s40),AT(900,0,3000,250),USE(?Customer)
         STRING(@n-13.2),AT(4000,0,1200,250),USE(?Amount)
       END
       FOOTER,AT(1000,9500,6000,300)
         STRING('Thank you for your order.'),AT(0,0,6000,250),CENTER
       END
     END
  CODE
  OPEN(Window)
  ACCEPT
    IF EVENT() = EVENT:Timer
      Progress += 10
      ?Status{PROP:Text} = 'Printing invoice ' & Progress / 10 & ' of 10'
      DISPLAY
      IF Progress >= 100 THEN BREAK.
    END
    IF ACCEPTED() = ?Cancel
      IF MESSAGE('Stop printing the <93h>invoices<94h>?','Printing the Invoices',ICON:Question,|
                 BUTTON:Yes+BUTTON:No,BUTTON:No) = BUTTON:Yes
        BREAK
      END
    END
  END
  CLOSE(Window)
  MESSAGE('<13,10>{2}Printed ' & Progress / 10 & ' invoices.','Printing the Invoices')
