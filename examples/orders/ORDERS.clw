   PROGRAM

   INCLUDE('ORDERS.EQU')
   INCLUDE('EQUATES.CLW')

   MAP
     Main
     BrowseCustomers
     UpdateCustomer
     PrintInvoices
   END

AppFrame APPLICATION('Order Entry'),AT(,,400,240),FONT('MS Sans Serif',8,,),|
         ICON('ORDERS.ICO'),STATUS(-1,80,120,45),SYSTEM,MAX,RESIZE,IMM
       MENUBAR
         MENU('&File'),USE(?FileMenu)
           ITEM('&Print Setup ...'),USE(?PrintSetup),MSG('Setup printer'),STD(STD:PrintSetup)
           ITEM,SEPARATOR
           ITEM('E&xit'),USE(?Exit),MSG('Exit this application'),STD(STD:Close)
         END
         MENU('&Edit'),USE(?EditMenu)
           ITEM('Cu&t'),USE(?Cut),MSG('Remove item to Windows Clipboard'),STD(STD:Cut)
           ITEM('&Copy'),USE(?Copy),MSG('Copy item to Windows Clipboard'),STD(STD:Copy)
           ITEM('&Paste'),USE(?Paste),MSG('Paste contents of Windows Clipboard'),STD(STD:Paste)
         END
         MENU('&Browse'),USE(?BrowseMenu)
           ITEM('&Customers'),USE(?BrowseCustomers),MSG('Browse the customer file')
           ITEM('&Invoices'),USE(?PrintInvoices),MSG('Print the open invoices')
         END
         MENU('&Window'),MSG('Create and Arrange windows'),STD(STD:WindowList)
           ITEM('T&ile'),USE(?Tile),MSG('Make all open windows visible'),STD(STD:TileWindow)
           ITEM('&Cascade'),USE(?Cascade),MSG('Stack all open windows'),STD(STD:CascadeWindow)
         END
         MENU('&Help'),MSG('Windows Help')
           ITEM('&Contents'),USE(?Helpindex),MSG('View the contents of the help file'),STD(STD:HelpIndex)
           ITEM('&About Order Entry...'),USE(?About),MSG('Who wrote this program')
         END
       END
       TOOLBAR,AT(0,0,400,16)
         BUTTON,AT(4,2,14,14),USE(?TbCustomers),ICON('CUST.ICO'),TIP('Browse the customers'),FLAT
         BUTTON,AT(20,2,14,14),USE(?TbInvoices),ICON('PRINT.ICO'),TIP('Print the open invoices'),FLAT
       END
     END

  CODE
  Main

Main PROCEDURE
  CODE
  OPEN(AppFrame)
  AppFrame{PROP:StatusText,2} = FORMAT(TODAY(),@d6)
  ACCEPT
    CASE ACCEPTED()
    OF ?BrowseCustomers OROF ?TbCustomers
      START(BrowseCustomers, 25000)
    OF ?PrintInvoices OROF ?TbInvoices
      START(PrintInvoices, 25000)
    OF ?About
      MESSAGE('Order Entry, version 2.1|Written for the sales office.','About Order Entry',ICON:Asterisk)
    END
  END
  CLOSE(AppFrame)
